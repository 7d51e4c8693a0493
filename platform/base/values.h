// Mirrors the platform's base::Value: a JSON-like tree of none, booleans,
// 32-bit integers, doubles, UTF-8 strings, binary blobs, dictionaries and
// lists, with base::Value::Dict (keys in sorted order, as the platform's flat
// map keeps them) and base::Value::List. Values are move-only and copied only
// through Clone(). Comparison is deep; ordering compares the type first, then
// the content. Getters of the wrong type fail a CHECK, as in the platform;
// GetDouble() and the double finders also accept an integer. Dotted paths
// ("a.b.c") walk nested dictionaries. Leaves out ValueView, tracing support,
// the memory estimates and the deprecated list/dictionary classes.
#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class Value {
 public:
  using BlobStorage = std::vector<uint8_t>;

  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    BINARY,
    DICT,
    LIST,
  };

  class Dict;
  class List;

  class Dict {
   private:
    using Storage = std::map<std::string, std::unique_ptr<Value>, std::less<>>;

   public:
    // Iterators give (key, value) pairs of references, so `for (auto [key,
    // value] : dict)` binds to the entries themselves.
    template <bool kConst>
    class Iterator {
     public:
      using ValueRef = std::conditional_t<kConst, const Value&, Value&>;
      using iterator_category = std::bidirectional_iterator_tag;
      using difference_type = std::ptrdiff_t;
      using value_type = std::pair<const std::string&, ValueRef>;
      using reference = value_type;
      using Base = std::
          conditional_t<kConst, Storage::const_iterator, Storage::iterator>;

      class pointer {
       public:
        explicit pointer(const reference& ref) : ref_(ref) {}
        const reference* operator->() const { return &ref_; }

       private:
        reference ref_;
      };

      Iterator() = default;
      explicit Iterator(Base it) : it_(it) {}
      // A mutable iterator converts to a const one.
      template <bool kOtherConst>
      requires(kConst && !kOtherConst)
          Iterator(const Iterator<kOtherConst>& other)
          : it_(other.base()) {}

      reference operator*() const { return {it_->first, *it_->second}; }
      pointer operator->() const { return pointer(**this); }
      Iterator& operator++() {
        ++it_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator old = *this;
        ++it_;
        return old;
      }
      Iterator& operator--() {
        --it_;
        return *this;
      }
      Iterator operator--(int) {
        Iterator old = *this;
        --it_;
        return old;
      }
      bool operator==(const Iterator& other) const { return it_ == other.it_; }

      Base base() const { return it_; }

     private:
      Base it_{};
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    Dict();
    Dict(Dict&&) noexcept;
    Dict& operator=(Dict&&) noexcept;
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;
    ~Dict();

    // A deep copy.
    Dict Clone() const;

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }

    iterator begin() { return iterator(storage_.begin()); }
    const_iterator begin() const { return const_iterator(storage_.begin()); }
    const_iterator cbegin() const { return begin(); }
    iterator end() { return iterator(storage_.end()); }
    const_iterator end() const { return const_iterator(storage_.end()); }
    const_iterator cend() const { return end(); }

    bool contains(std::string_view key) const;
    void clear();
    iterator erase(iterator pos);
    iterator erase(const_iterator pos);

    // Copies every entry of `dict` into this one; where both hold a dictionary
    // under a key, the two are merged the same way, otherwise the entry of
    // `dict` wins.
    void Merge(Dict dict);

    // Null when the key is absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    // Empty or null when the key is absent or holds another type.
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<int> FindInt(std::string_view key) const;
    std::optional<double> FindDouble(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    std::string* FindString(std::string_view key);
    const BlobStorage* FindBlob(std::string_view key) const;
    const Dict* FindDict(std::string_view key) const;
    Dict* FindDict(std::string_view key);
    const List* FindList(std::string_view key) const;
    List* FindList(std::string_view key);

    // The dictionary or list under `key`, replacing anything else found there.
    Dict* EnsureDict(std::string_view key);
    List* EnsureList(std::string_view key);

    // Sets the entry and returns the stored value.
    Value* Set(std::string_view key, Value&& value) &;
    Value* Set(std::string_view key, bool value) &;
    template <typename T>
    Value* Set(std::string_view,
               const T*) & = delete;  // No pointer-to-bool surprises.
    Value* Set(std::string_view key, int value) &;
    Value* Set(std::string_view key, double value) &;
    Value* Set(std::string_view key, std::string_view value) &;
    Value* Set(std::string_view key, std::u16string_view value) &;
    Value* Set(std::string_view key, const char* value) &;
    Value* Set(std::string_view key, const char16_t* value) &;
    Value* Set(std::string_view key, std::string&& value) &;
    Value* Set(std::string_view key, BlobStorage&& value) &;
    Value* Set(std::string_view key, Dict&& value) &;
    Value* Set(std::string_view key, List&& value) &;

    // The same on a temporary, for building: Value::Dict().Set("a", 1).Set("b",
    // "x").
    Dict&& Set(std::string_view key, Value&& value) &&;
    Dict&& Set(std::string_view key, bool value) &&;
    template <typename T>
    Dict&& Set(std::string_view, const T*) && = delete;
    Dict&& Set(std::string_view key, int value) &&;
    Dict&& Set(std::string_view key, double value) &&;
    Dict&& Set(std::string_view key, std::string_view value) &&;
    Dict&& Set(std::string_view key, std::u16string_view value) &&;
    Dict&& Set(std::string_view key, const char* value) &&;
    Dict&& Set(std::string_view key, const char16_t* value) &&;
    Dict&& Set(std::string_view key, std::string&& value) &&;
    Dict&& Set(std::string_view key, BlobStorage&& value) &&;
    Dict&& Set(std::string_view key, Dict&& value) &&;
    Dict&& Set(std::string_view key, List&& value) &&;

    // True when the key was there.
    bool Remove(std::string_view key);
    std::optional<Value> Extract(std::string_view key);

    // "a.b.c": each part but the last names a nested dictionary.
    const Value* FindByDottedPath(std::string_view path) const;
    Value* FindByDottedPath(std::string_view path);
    std::optional<bool> FindBoolByDottedPath(std::string_view path) const;
    std::optional<int> FindIntByDottedPath(std::string_view path) const;
    std::optional<double> FindDoubleByDottedPath(std::string_view path) const;
    const std::string* FindStringByDottedPath(std::string_view path) const;
    std::string* FindStringByDottedPath(std::string_view path);
    const Dict* FindDictByDottedPath(std::string_view path) const;
    Dict* FindDictByDottedPath(std::string_view path);
    const List* FindListByDottedPath(std::string_view path) const;
    List* FindListByDottedPath(std::string_view path);

    // Creates the missing dictionaries on the way. Returns null (and changes
    // nothing) when a part of the path holds something other than a dictionary,
    // or the path has an empty part.
    Value* SetByDottedPath(std::string_view path, Value&& value) &;
    Value* SetByDottedPath(std::string_view path, bool value) &;
    template <typename T>
    Value* SetByDottedPath(std::string_view, const T*) & = delete;
    Value* SetByDottedPath(std::string_view path, int value) &;
    Value* SetByDottedPath(std::string_view path, double value) &;
    Value* SetByDottedPath(std::string_view path, std::string_view value) &;
    Value* SetByDottedPath(std::string_view path, std::u16string_view value) &;
    Value* SetByDottedPath(std::string_view path, const char* value) &;
    Value* SetByDottedPath(std::string_view path, const char16_t* value) &;
    Value* SetByDottedPath(std::string_view path, std::string&& value) &;
    Value* SetByDottedPath(std::string_view path, BlobStorage&& value) &;
    Value* SetByDottedPath(std::string_view path, Dict&& value) &;
    Value* SetByDottedPath(std::string_view path, List&& value) &;

    bool RemoveByDottedPath(std::string_view path);
    std::optional<Value> ExtractByDottedPath(std::string_view path);

    // Pretty-printed JSON, for logs and test failures.
    std::string DebugString() const;

    friend bool operator==(const Dict& lhs, const Dict& rhs);
    friend bool operator<(const Dict& lhs, const Dict& rhs);

   private:
    Storage storage_;
  };

  class List {
   private:
    using Storage = std::vector<Value>;

   public:
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;
    using reverse_iterator = Storage::reverse_iterator;
    using const_reverse_iterator = Storage::const_reverse_iterator;
    using value_type = Value;

    static List with_capacity(size_t capacity);

    List();
    List(List&&) noexcept;
    List& operator=(List&&) noexcept;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    List Clone() const;

    bool empty() const;
    size_t size() const;

    iterator begin();
    const_iterator begin() const;
    const_iterator cbegin() const;
    iterator end();
    const_iterator end() const;
    const_iterator cend() const;
    reverse_iterator rbegin();
    const_reverse_iterator rbegin() const;
    reverse_iterator rend();
    const_reverse_iterator rend() const;

    // The list must not be empty (checked).
    const Value& front() const;
    Value& front();
    const Value& back() const;
    Value& back();

    void reserve(size_t capacity);
    void resize(size_t new_size);

    // The index must be in range (checked).
    const Value& operator[](size_t index) const;
    Value& operator[](size_t index);

    bool contains(bool value) const;
    bool contains(int value) const;
    bool contains(double value) const;
    bool contains(std::string_view value) const;
    bool contains(const char* value) const;
    bool contains(const BlobStorage& value) const;
    bool contains(const Dict& value) const;
    bool contains(const List& value) const;

    void clear();
    iterator erase(iterator pos);
    const_iterator erase(const_iterator pos);
    iterator erase(iterator first, iterator last);
    const_iterator erase(const_iterator first, const_iterator last);

    void Append(Value&& value) &;
    void Append(bool value) &;
    template <typename T>
    void Append(const T*) & = delete;
    void Append(int value) &;
    void Append(double value) &;
    void Append(std::string_view value) &;
    void Append(std::u16string_view value) &;
    void Append(const char* value) &;
    void Append(const char16_t* value) &;
    void Append(std::string&& value) &;
    void Append(BlobStorage&& value) &;
    void Append(Dict&& value) &;
    void Append(List&& value) &;

    List&& Append(Value&& value) &&;
    List&& Append(bool value) &&;
    template <typename T>
    List&& Append(const T*) && = delete;
    List&& Append(int value) &&;
    List&& Append(double value) &&;
    List&& Append(std::string_view value) &&;
    List&& Append(std::u16string_view value) &&;
    List&& Append(const char* value) &&;
    List&& Append(const char16_t* value) &&;
    List&& Append(std::string&& value) &&;
    List&& Append(BlobStorage&& value) &&;
    List&& Append(Dict&& value) &&;
    List&& Append(List&& value) &&;

    // Inserts before `pos`; returns the position of the new value.
    iterator Insert(const_iterator pos, Value&& value);

    // Removes every element equal to `value`; returns how many went.
    size_t EraseValue(const Value& value);
    template <typename Predicate>
    size_t EraseIf(Predicate pred) {
      return std::erase_if(storage_, pred);
    }

    std::string DebugString() const;

    friend bool operator==(const List& lhs, const List& rhs);
    friend bool operator<(const List& lhs, const List& rhs);

   private:
    Storage storage_;
  };

  Value() noexcept;
  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value();

  // The default value of `type`: false, 0, 0.0, "", an empty blob, dictionary
  // or list.
  explicit Value(Type type);
  explicit Value(bool value);
  // Keeps pointers from turning into booleans.
  template <typename T>
  explicit Value(const T*) = delete;
  explicit Value(int value);
  explicit Value(double value);
  explicit Value(std::string_view value);
  explicit Value(std::u16string_view value);
  explicit Value(const char* value);
  explicit Value(const char16_t* value);
  explicit Value(std::string&& value) noexcept;
  explicit Value(BlobStorage&& value) noexcept;
  explicit Value(Dict&& value) noexcept;
  explicit Value(List&& value) noexcept;

  static const char* GetTypeName(Type type);

  Type type() const { return static_cast<Type>(data_.index()); }

  bool is_none() const { return type() == Type::NONE; }
  bool is_bool() const { return type() == Type::BOOLEAN; }
  bool is_int() const { return type() == Type::INTEGER; }
  bool is_double() const { return type() == Type::DOUBLE; }
  bool is_string() const { return type() == Type::STRING; }
  bool is_blob() const { return type() == Type::BINARY; }
  bool is_dict() const { return type() == Type::DICT; }
  bool is_list() const { return type() == Type::LIST; }

  std::optional<bool> GetIfBool() const;
  std::optional<int> GetIfInt() const;
  // An integer is given as a double too.
  std::optional<double> GetIfDouble() const;
  const std::string* GetIfString() const;
  std::string* GetIfString();
  const BlobStorage* GetIfBlob() const;
  const Dict* GetIfDict() const;
  Dict* GetIfDict();
  const List* GetIfList() const;
  List* GetIfList();

  // The value must have the type (checked).
  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;  // Also for an integer.
  const std::string& GetString() const;
  std::string& GetString();
  const BlobStorage& GetBlob() const;
  const Dict& GetDict() const;
  Dict& GetDict();
  const List& GetList() const;
  List& GetList();

  std::string TakeString() &&;
  Dict TakeDict() &&;
  List TakeList() &&;

  Value Clone() const;

  // Pretty-printed JSON, for logs and test failures.
  std::string DebugString() const;

  friend bool operator==(const Value& lhs, const Value& rhs);
  friend bool operator<(const Value& lhs, const Value& rhs);
  friend bool operator>(const Value& lhs, const Value& rhs) {
    return rhs < lhs;
  }
  friend bool operator<=(const Value& lhs, const Value& rhs) {
    return !(rhs < lhs);
  }
  friend bool operator>=(const Value& lhs, const Value& rhs) {
    return !(lhs < rhs);
  }

 private:
  // The order of the alternatives follows Type.
  std::variant<std::monostate,
               bool,
               int,
               double,
               std::string,
               BlobStorage,
               Dict,
               List>
      data_;
};

// The platform's shorter names of the dictionary and list types.
using DictValue = Value::Dict;
using ListValue = Value::List;

std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict);
std::ostream& operator<<(std::ostream& out, const Value::List& list);
std::ostream& operator<<(std::ostream& out, const Value::Type& type);

}  // namespace base

#endif  // BASE_VALUES_H_
