/*
 * Implements a tree of typed values: a Value keeps its content in the variant data_, and its Dict
 * and List hold further Values, so cloning, comparing and merging recurse through the tree. Typed
 * setters wrap their argument in a Value and hand it to one central Set(), while typed finders
 * look the key up and then ask the matching GetIf method. A wrong type gives an empty result from
 * the GetIf and Find methods but fails a CHECK in the plain Get methods. Dotted-path methods walk
 * nested dictionaries one key at a time. Large contents are moved where an rvalue is passed, and
 * Clone() is the explicit way to get a deep copy.
 */
#include "base/values.h"

#include <algorithm>
#include <ostream>

#include "base/check.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"

namespace base {

namespace {

// Splits "a.b.c" into its first part and the rest; `rest` is empty when there
// is no dot.
std::pair<std::string_view, std::string_view> SplitFirstPart(
    std::string_view path) {
  // Callers tell "a" from "a." by rest.data(): without a dot it is null, while after a trailing
  // dot it is an empty view with a non-null pointer. Testing rest.empty() alone would treat both
  // paths the same.
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    return {path, std::string_view()};
  }
  return {path.substr(0, dot), path.substr(dot + 1)};
}

std::string DebugStringOf(const Value& value) {
  std::string json;
  JSONWriter::WriteWithOptions(value, JSONWriter::OPTIONS_PRETTY_PRINT, &json);
  return json;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Value

Value::Value() noexcept = default;
// A moved-from Value keeps its type, because a moved-from variant keeps its alternative; only the
// content has been moved out. Assign a new value before relying on what it holds.
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Builds the zero or empty value of the given type: false, 0, 0.0, an empty string, blob,
// dictionary or list. NONE needs no work since data_ already starts in that state.
Value::Value(Type type) {
  switch (type) {
    case Type::NONE:
      break;
    case Type::BOOLEAN:
      data_.emplace<bool>(false);
      break;
    case Type::INTEGER:
      data_.emplace<int>(0);
      break;
    case Type::DOUBLE:
      data_.emplace<double>(0.0);
      break;
    case Type::STRING:
      data_.emplace<std::string>();
      break;
    case Type::BINARY:
      data_.emplace<BlobStorage>();
      break;
    case Type::DICT:
      data_.emplace<Dict>();
      break;
    case Type::LIST:
      data_.emplace<List>();
      break;
  }
}

Value::Value(bool value) : data_(value) {}
Value::Value(int value) : data_(value) {}
Value::Value(double value) : data_(value) {}
Value::Value(std::string_view value) : data_(std::string(value)) {}
// Strings are held as UTF-8 only, so GetString() and comparisons need not know which encoding a
// caller passed.
Value::Value(std::u16string_view value) : data_(UTF16ToUTF8(value)) {}
// Without the pointer overloads a string literal would become a bool, as the built-in
// pointer-to-bool conversion is preferred to constructing a string_view. The pointer must be
// non-null and zero-terminated.
Value::Value(const char* value) : Value(std::string_view(value)) {}
Value::Value(const char16_t* value) : Value(std::u16string_view(value)) {}
// The rvalue constructors take over the caller's buffer or tree instead of copying it.
Value::Value(std::string&& value) noexcept : data_(std::move(value)) {}
Value::Value(BlobStorage&& value) noexcept : data_(std::move(value)) {}
Value::Value(Dict&& value) noexcept : data_(std::move(value)) {}
Value::Value(List&& value) noexcept : data_(std::move(value)) {}

// static
const char* Value::GetTypeName(Type type) {
  // Has no default case, so a compiler can warn when a new type is not handled. The return after
  // the switch covers an enum value outside the named ones.
  switch (type) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return "boolean";
    case Type::INTEGER:
      return "integer";
    case Type::DOUBLE:
      return "double";
    case Type::STRING:
      return "string";
    case Type::BINARY:
      return "binary";
    case Type::DICT:
      return "dictionary";
    case Type::LIST:
      return "list";
  }
  return "";
}

// The optional tells whether the type matched, not what the bool is: a stored false gives an
// engaged optional, which tests as true in a condition.
std::optional<bool> Value::GetIfBool() const {
  return is_bool() ? std::optional<bool>(std::get<bool>(data_)) : std::nullopt;
}

std::optional<int> Value::GetIfInt() const {
  return is_int() ? std::optional<int>(std::get<int>(data_)) : std::nullopt;
}

// Integers are accepted too and widened, so a stored 3 reads as 3.0. GetIfInt() does not do the
// reverse: a stored 3.0 gives nullopt there.
std::optional<double> Value::GetIfDouble() const {
  if (is_double()) {
    return std::get<double>(data_);
  }
  if (is_int()) {
    return static_cast<double>(std::get<int>(data_));
  }
  return std::nullopt;
}

// The GetIf methods that return pointers point into this Value, or give null for another type. The
// pointer becomes invalid once the Value is destroyed or is assigned a different type.
const std::string* Value::GetIfString() const {
  return std::get_if<std::string>(&data_);
}
std::string* Value::GetIfString() {
  return std::get_if<std::string>(&data_);
}
const Value::BlobStorage* Value::GetIfBlob() const {
  return std::get_if<BlobStorage>(&data_);
}
const Value::Dict* Value::GetIfDict() const {
  return std::get_if<Dict>(&data_);
}
Value::Dict* Value::GetIfDict() {
  return std::get_if<Dict>(&data_);
}
const Value::List* Value::GetIfList() const {
  return std::get_if<List>(&data_);
}
Value::List* Value::GetIfList() {
  return std::get_if<List>(&data_);
}

// The Get methods are for callers that already know the type: a mismatch fails the CHECK, whose
// message names the type actually held. Use the GetIf methods for input whose shape is uncertain.
bool Value::GetBool() const {
  CHECK(is_bool()) << "the value is a " << GetTypeName(type());
  return std::get<bool>(data_);
}

int Value::GetInt() const {
  CHECK(is_int()) << "the value is a " << GetTypeName(type());
  return std::get<int>(data_);
}

double Value::GetDouble() const {
  // Goes through GetIfDouble(), so an integer passes here as well. The CHECK tests whether the
  // optional is engaged, so 0.0 is accepted.
  const std::optional<double> value = GetIfDouble();
  CHECK(value) << "the value is a " << GetTypeName(type());
  return *value;
}

const std::string& Value::GetString() const {
  CHECK(is_string()) << "the value is a " << GetTypeName(type());
  return std::get<std::string>(data_);
}

std::string& Value::GetString() {
  CHECK(is_string()) << "the value is a " << GetTypeName(type());
  return std::get<std::string>(data_);
}

const Value::BlobStorage& Value::GetBlob() const {
  CHECK(is_blob()) << "the value is a " << GetTypeName(type());
  return std::get<BlobStorage>(data_);
}

const Value::Dict& Value::GetDict() const {
  CHECK(is_dict()) << "the value is a " << GetTypeName(type());
  return std::get<Dict>(data_);
}

Value::Dict& Value::GetDict() {
  CHECK(is_dict()) << "the value is a " << GetTypeName(type());
  return std::get<Dict>(data_);
}

const Value::List& Value::GetList() const {
  CHECK(is_list()) << "the value is a " << GetTypeName(type());
  return std::get<List>(data_);
}

Value::List& Value::GetList() {
  CHECK(is_list()) << "the value is a " << GetTypeName(type());
  return std::get<List>(data_);
}

// The Take methods work only on an rvalue, as in std::move(value).TakeString(), which makes the
// loss of the content visible at the call. A wrong type fails the CHECK in the getter. The Value
// keeps its type afterwards, with moved-from content.
std::string Value::TakeString() && {
  return std::move(GetString());
}

Value::Dict Value::TakeDict() && {
  return std::move(GetDict());
}

Value::List Value::TakeList() && {
  return std::move(GetList());
}

// Copies the whole tree: dictionaries and lists clone each child in turn, so the result shares
// nothing with the source and either can be changed freely.
Value Value::Clone() const {
  switch (type()) {
    case Type::NONE:
      return Value();
    case Type::BOOLEAN:
      return Value(GetBool());
    case Type::INTEGER:
      return Value(GetInt());
    case Type::DOUBLE:
      return Value(std::get<double>(data_));
    case Type::STRING:
      return Value(GetString());
    case Type::BINARY:
      // The blob constructor takes an rvalue, so the copy has to be made explicitly here.
      return Value(BlobStorage(GetBlob()));
    case Type::DICT:
      return Value(GetDict().Clone());
    case Type::LIST:
      return Value(GetList().Clone());
  }
  return Value();
}

std::string Value::DebugString() const {
  return DebugStringOf(*this);
}

// Both type and content must match. The integer 1 and the double 1.0 are therefore unequal,
// although GetDouble() returns the same number for both.
bool operator==(const Value& lhs, const Value& rhs) {
  return lhs.data_ == rhs.data_;
}

bool operator<(const Value& lhs, const Value& rhs) {
  // std::variant orders by the alternative's index (the type), then by the
  // content.
  return lhs.data_ < rhs.data_;
}

// ---------------------------------------------------------------------------------------------
// Value::Dict

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&&) noexcept = default;
Value::Dict& Value::Dict::operator=(Dict&&) noexcept = default;
Value::Dict::~Dict() = default;

// Entries are visited in key order, so each new one belongs after the last one copied; hinting at
// end() spares a search per key. The values sit behind unique_ptr and need cloning one by one.
Value::Dict Value::Dict::Clone() const {
  Dict copy;
  for (const auto& [key, value] : storage_) {
    copy.storage_.emplace_hint(copy.storage_.end(), key,
                               std::make_unique<Value>(value->Clone()));
  }
  return copy;
}

bool Value::Dict::contains(std::string_view key) const {
  return storage_.find(key) != storage_.end();
}

void Value::Dict::clear() {
  storage_.clear();
}

// The Dict iterators wrap those of the storage; base() unwraps them. Returns the position after
// the removed entry, so a loop that erases must continue from the result and not from pos, which
// is no longer valid. pos must not be end().
Value::Dict::iterator Value::Dict::erase(iterator pos) {
  return iterator(storage_.erase(pos.base()));
}

Value::Dict::iterator Value::Dict::erase(const_iterator pos) {
  return iterator(storage_.erase(pos.base()));
}

// Entries of dict win over existing ones, except that two dictionaries under the same key are
// merged recursively. Merging {"a": {"y": 3}, "b": {"z": 4}} into {"a": {"x": 1}, "b": 2} gives
// {"a": {"x": 1, "y": 3}, "b": {"z": 4}}. Taking dict by value lets its contents be moved out;
// keys that only this dictionary has stay untouched.
void Value::Dict::Merge(Dict dict) {
  for (auto& [key, value] : dict.storage_) {
    if (Dict* source = value->GetIfDict()) {
      if (Dict* target = FindDict(key)) {
        target->Merge(std::move(*source));
        continue;
      }
    }
    // Swaps in the other dictionary's Value object, so a pointer obtained earlier from Find() for
    // this key is left dangling. Set() differs: it assigns into the existing object.
    storage_.insert_or_assign(key, std::move(value));
  }
}

// Returns null for a missing key. Each Value is allocated separately, so the pointer stays valid
// while other keys are added or removed, until this entry itself is erased or replaced by Merge().
const Value* Value::Dict::Find(std::string_view key) const {
  auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

Value* Value::Dict::Find(std::string_view key) {
  auto it = storage_.find(key);
  return it == storage_.end() ? nullptr : it->second.get();
}

// The typed finders give the same empty result for a missing key and for a value of another type.
// Call Find() or contains() when the difference matters.
std::optional<bool> Value::Dict::FindBool(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindInt(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfInt() : std::nullopt;
}

// Accepts an integer as well, through GetIfDouble().
std::optional<double> Value::Dict::FindDouble(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindString(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}

std::string* Value::Dict::FindString(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfString() : nullptr;
}

const Value::BlobStorage* Value::Dict::FindBlob(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfBlob() : nullptr;
}

const Value::Dict* Value::Dict::FindDict(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDict(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindList(std::string_view key) const {
  const Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindList(std::string_view key) {
  Value* v = Find(key);
  return v ? v->GetIfList() : nullptr;
}

// Returns the dictionary under key, creating an empty one if needed. A value of another type is
// overwritten: on {"a": 1}, EnsureDict("a") leaves {"a": {}}. The result is never null.
Value::Dict* Value::Dict::EnsureDict(std::string_view key) {
  if (Dict* dict = FindDict(key)) {
    return dict;
  }
  return &Set(key, Dict())->GetDict();
}

// Like EnsureDict(), replaces a value that is not a list with an empty list.
Value::List* Value::Dict::EnsureList(std::string_view key) {
  if (List* list = FindList(key)) {
    return list;
  }
  return &Set(key, List())->GetList();
}

// All other setters end here. An existing entry is assigned in place, so pointers to its Value
// stay valid and see the new content, though pointers to the old string, dictionary or list inside
// it may not. Returns the stored Value, never null.
Value* Value::Dict::Set(std::string_view key, Value&& value) & {
  auto it = storage_.find(key);
  if (it != storage_.end()) {
    *it->second = std::move(value);
    return it->second.get();
  }
  // The key is copied into a string only on this path; overwriting an entry reuses the stored key.
  return storage_
      .emplace(std::string(key), std::make_unique<Value>(std::move(value)))
      .first->second.get();
}

Value* Value::Dict::Set(std::string_view key, bool value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, int value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, double value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::string_view value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::u16string_view value) & {
  return Set(key, Value(value));
}
// Keeps string literals from choosing the bool overload, as with the Value constructors.
Value* Value::Dict::Set(std::string_view key, const char* value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, const char16_t* value) & {
  return Set(key, Value(value));
}
// The rvalue overloads move their argument on through the Value constructor, so no string, blob or
// subtree is copied.
Value* Value::Dict::Set(std::string_view key, std::string&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, BlobStorage&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, Dict&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, List&& value) & {
  return Set(key, Value(std::move(value)));
}

// Lets calls be chained on a temporary, as in Dict().Set("a", 1).Set("b", 2). Inside the method
// *this is an lvalue, so the inner Set() picks the & overload and does not call itself. The result
// refers to the same object, so move it into a Dict before the temporary ends at the close of the
// full expression.
Value::Dict&& Value::Dict::Set(std::string_view key, Value&& value) && {
  Set(key, std::move(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, bool value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, int value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, double value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key,
                               std::string_view value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key,
                               std::u16string_view value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, const char* value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, const char16_t* value) && {
  Set(key, Value(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, std::string&& value) && {
  Set(key, Value(std::move(value)));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, BlobStorage&& value) && {
  Set(key, Value(std::move(value)));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, Dict&& value) && {
  Set(key, Value(std::move(value)));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, List&& value) && {
  Set(key, Value(std::move(value)));
  return std::move(*this);
}

// Tells whether the key was present; removing a missing key changes nothing.
bool Value::Dict::Remove(std::string_view key) {
  auto it = storage_.find(key);
  if (it == storage_.end()) {
    return false;
  }
  storage_.erase(it);
  return true;
}

std::optional<Value> Value::Dict::Extract(std::string_view key) {
  auto it = storage_.find(key);
  if (it == storage_.end()) {
    return std::nullopt;
  }
  // The content must be moved out before erase(), which destroys the Value that the entry owns.
  Value value = std::move(*it->second);
  storage_.erase(it);
  return value;
}

// Follows one key per part: "a.b" finds "a" here and then "b" in the dictionary it holds. Gives
// null if a part is missing or if a value before the last part is no dictionary. Keys that contain
// a dot themselves cannot be reached this way; use Find() for those.
const Value* Value::Dict::FindByDottedPath(std::string_view path) const {
  const Dict* current = this;
  for (;;) {
    const auto [part, rest] = SplitFirstPart(path);
    const Value* child = current->Find(part);
    // Covers two exits: a missing child gives null, and the last part gives the child found. The
    // null data pointer marks the last part, so for "a." the loop goes on and looks up an empty
    // key inside "a".
    if (!child || rest.data() == nullptr) {
      return child;
    }
    current = child->GetIfDict();
    if (!current) {
      return nullptr;
    }
    path = rest;
  }
}

Value* Value::Dict::FindByDottedPath(std::string_view path) {
  // Reuses the const walk. Casting const away is valid because this overload is called on a
  // non-const dictionary, which owns the Value found.
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

// The typed path finders combine the walk with a type check, so a broken path, a missing key and a
// wrong type all look alike to the caller.
std::optional<bool> Value::Dict::FindBoolByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindIntByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfInt() : std::nullopt;
}

std::optional<double> Value::Dict::FindDoubleByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindStringByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfString() : nullptr;
}

std::string* Value::Dict::FindStringByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfString() : nullptr;
}

const Value::Dict* Value::Dict::FindDictByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDictByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindListByDottedPath(
    std::string_view path) const {
  const Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindListByDottedPath(std::string_view path) {
  Value* v = FindByDottedPath(path);
  return v ? v->GetIfList() : nullptr;
}

// Creates missing dictionaries on the way, so "a.b.c" on an empty dictionary gives {"a": {"b":
// {"c": value}}}. Returns null and changes nothing if a part is empty or if a value before the
// last part is not a dictionary. The last part may replace a value of any type.
Value* Value::Dict::SetByDottedPath(std::string_view path, Value&& value) & {
  // Checked first, so a refused path leaves the dictionary as it was.
  {
    const Dict* current = this;
    std::string_view rest_path = path;
    for (;;) {
      const auto [part, rest] = SplitFirstPart(rest_path);
      // Refuses "", ".a", "a..b" and "a.". The second condition catches the trailing dot already
      // at the part before it.
      if (part.empty() || (rest.data() != nullptr && rest.empty())) {
        return nullptr;
      }
      if (rest.data() == nullptr) {
        break;
      }
      // Once a part is missing, current stays null: nothing deeper can conflict, and the loop goes
      // on only to check the remaining parts for emptiness.
      const Value* child = current ? current->Find(part) : nullptr;
      if (child && !child->is_dict()) {
        return nullptr;
      }
      current = child ? &child->GetDict() : nullptr;
      rest_path = rest;
    }
  }
  // The second walk makes the changes. The first one has ruled out values of another type on the
  // way, so EnsureDict() finds or creates a dictionary here but never overwrites something else.
  Dict* current = this;
  for (;;) {
    const auto [part, rest] = SplitFirstPart(path);
    if (rest.data() == nullptr) {
      return current->Set(part, std::move(value));
    }
    current = current->EnsureDict(part);
    path = rest;
  }
}

// The typed overloads build the Value first and share the path rules above; a refused path gives
// null, so check the result before using it.
Value* Value::Dict::SetByDottedPath(std::string_view path, bool value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, int value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, double value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::string_view value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::u16string_view value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    const char* value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    const char16_t* value) & {
  return SetByDottedPath(path, Value(value));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    std::string&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path,
                                    BlobStorage&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, Dict&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}
Value* Value::Dict::SetByDottedPath(std::string_view path, List&& value) & {
  return SetByDottedPath(path, Value(std::move(value)));
}

bool Value::Dict::RemoveByDottedPath(std::string_view path) {
  return ExtractByDottedPath(path).has_value();
}

// Splits at the last dot, so "a.b.c" extracts "c" from the dictionary at "a.b". Parent
// dictionaries stay in place even if this empties them. Without a dot it is a plain Extract().
std::optional<Value> Value::Dict::ExtractByDottedPath(std::string_view path) {
  const size_t last_dot = path.rfind('.');
  if (last_dot == std::string_view::npos) {
    return Extract(path);
  }
  Dict* parent = FindDictByDottedPath(path.substr(0, last_dot));
  if (!parent) {
    return std::nullopt;
  }
  return parent->Extract(path.substr(last_dot + 1));
}

std::string Value::Dict::DebugString() const {
  std::string json;
  // Prints the dictionary directly, since wrapping it in a Value would need a move or a clone.
  JSONWriter::WriteWithOptions(*this, JSONWriter::OPTIONS_PRETTY_PRINT, &json);
  return json;
}

// The storage holds unique_ptrs, and comparing those would compare addresses, so the predicate
// dereferences them. Entries are paired in key order, which makes the order of insertion
// irrelevant.
bool operator==(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::ranges::equal(
      lhs.storage_, rhs.storage_, [](const auto& a, const auto& b) {
        return a.first == b.first && *a.second == *b.second;
      });
}

// Compares entry by entry, key first and value second: {"a": 5} comes before {"b": 1}, and {"a":
// 1} before {"a": 2}. If one dictionary is the beginning of the other, the shorter one is smaller.
bool operator<(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::lexicographical_compare(lhs.storage_.begin(), lhs.storage_.end(),
                                      rhs.storage_.begin(), rhs.storage_.end(),
                                      [](const auto& a, const auto& b) {
                                        if (a.first != b.first) {
                                          return a.first < b.first;
                                        }
                                        return *a.second < *b.second;
                                      });
}

// ---------------------------------------------------------------------------------------------
// Value::List

// static
Value::List Value::List::with_capacity(size_t capacity) {
  List list;
  list.reserve(capacity);
  return list;
}

Value::List::List() = default;
Value::List::List(List&&) noexcept = default;
Value::List& Value::List::operator=(List&&) noexcept = default;
Value::List::~List() = default;

// Reserves the full size up front, so the elements are not moved again while the copy grows.
Value::List Value::List::Clone() const {
  List copy = with_capacity(storage_.size());
  for (const Value& value : storage_) {
    copy.storage_.push_back(value.Clone());
  }
  return copy;
}

bool Value::List::empty() const {
  return storage_.empty();
}
size_t Value::List::size() const {
  return storage_.size();
}
// Iterators are those of the storage itself, so any call that makes it grow or shrink can
// invalidate them.
Value::List::iterator Value::List::begin() {
  return storage_.begin();
}
Value::List::const_iterator Value::List::begin() const {
  return storage_.begin();
}
Value::List::const_iterator Value::List::cbegin() const {
  return storage_.cbegin();
}
Value::List::iterator Value::List::end() {
  return storage_.end();
}
Value::List::const_iterator Value::List::end() const {
  return storage_.end();
}
Value::List::const_iterator Value::List::cend() const {
  return storage_.cend();
}
Value::List::reverse_iterator Value::List::rbegin() {
  return storage_.rbegin();
}
Value::List::const_reverse_iterator Value::List::rbegin() const {
  return storage_.rbegin();
}
Value::List::reverse_iterator Value::List::rend() {
  return storage_.rend();
}
Value::List::const_reverse_iterator Value::List::rend() const {
  return storage_.rend();
}

// An empty list fails the CHECK in front() and back(); test empty() first if that can happen.
const Value& Value::List::front() const {
  CHECK(!storage_.empty());
  return storage_.front();
}
Value& Value::List::front() {
  CHECK(!storage_.empty());
  return storage_.front();
}
const Value& Value::List::back() const {
  CHECK(!storage_.empty());
  return storage_.back();
}
Value& Value::List::back() {
  CHECK(!storage_.empty());
  return storage_.back();
}

void Value::List::reserve(size_t capacity) {
  storage_.reserve(capacity);
}

// Growing adds Values of type NONE at the end, and shrinking destroys the last elements.
void Value::List::resize(size_t new_size) {
  storage_.resize(new_size);
}

const Value& Value::List::operator[](size_t index) const {
  // The index is checked in each access; a negative int converted to size_t becomes huge and fails
  // here too.
  CHECK_LT(index, storage_.size());
  return storage_[index];
}

Value& Value::List::operator[](size_t index) {
  CHECK_LT(index, storage_.size());
  return storage_[index];
}

bool Value::List::contains(bool value) const {
  return std::ranges::any_of(
      storage_, [&](const Value& v) { return v.GetIfBool() == value; });
}
bool Value::List::contains(int value) const {
  return std::ranges::any_of(
      storage_, [&](const Value& v) { return v.GetIfInt() == value; });
}
bool Value::List::contains(double value) const {
  return std::ranges::any_of(storage_, [&](const Value& v) {
    // The is_double() test is needed because GetDouble() also accepts integers: without it, a list
    // holding the integer 1 would report that it contains 1.0.
    return v.is_double() && v.GetDouble() == value;
  });
}
bool Value::List::contains(std::string_view value) const {
  return std::ranges::any_of(storage_, [&](const Value& v) {
    const std::string* s = v.GetIfString();
    return s && *s == value;
  });
}
// Without this overload a string literal would be looked up as the bool true.
bool Value::List::contains(const char* value) const {
  return contains(std::string_view(value));
}
bool Value::List::contains(const BlobStorage& value) const {
  return std::ranges::any_of(storage_, [&](const Value& v) {
    const BlobStorage* b = v.GetIfBlob();
    return b && *b == value;
  });
}
// Compares whole trees, so a match needs the same keys and equal values at every level.
bool Value::List::contains(const Dict& value) const {
  return std::ranges::any_of(storage_, [&](const Value& v) {
    const Dict* d = v.GetIfDict();
    return d && *d == value;
  });
}
bool Value::List::contains(const List& value) const {
  return std::ranges::any_of(storage_, [&](const Value& v) {
    const List* l = v.GetIfList();
    return l && *l == value;
  });
}

void Value::List::clear() {
  storage_.clear();
}
// Returns the element after the removed one. Iterators from pos onwards are invalid afterwards, so
// continue a loop from the result.
Value::List::iterator Value::List::erase(iterator pos) {
  return storage_.erase(pos);
}
Value::List::const_iterator Value::List::erase(const_iterator pos) {
  return storage_.erase(pos);
}
Value::List::iterator Value::List::erase(iterator first, iterator last) {
  return storage_.erase(first, last);
}
Value::List::const_iterator Value::List::erase(const_iterator first,
                                               const_iterator last) {
  return storage_.erase(first, last);
}

// Adding an element may reallocate the storage, which invalidates pointers, references and
// iterators to the existing elements. This differs from Dict, whose Values keep their address when
// keys are added.
void Value::List::Append(Value&& value) & {
  storage_.push_back(std::move(value));
}
// The typed overloads construct the Value in place through the matching constructor; views and
// character pointers are copied, rvalues are moved.
void Value::List::Append(bool value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(int value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(double value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::string_view value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::u16string_view value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(const char* value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(const char16_t* value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::string&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(BlobStorage&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(Dict&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(List&& value) & {
  storage_.emplace_back(std::move(value));
}

// Chaining form for temporaries, as in List().Append(1).Append("x"). It returns a reference to the
// same list, not a new one, so the same lifetime rule applies as for the chaining Dict::Set().
Value::List&& Value::List::Append(Value&& value) && {
  storage_.push_back(std::move(value));
  return std::move(*this);
}
Value::List&& Value::List::Append(bool value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(int value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(double value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(std::string_view value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(std::u16string_view value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(const char* value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(const char16_t* value) && {
  storage_.emplace_back(value);
  return std::move(*this);
}
Value::List&& Value::List::Append(std::string&& value) && {
  storage_.emplace_back(std::move(value));
  return std::move(*this);
}
Value::List&& Value::List::Append(BlobStorage&& value) && {
  storage_.emplace_back(std::move(value));
  return std::move(*this);
}
Value::List&& Value::List::Append(Dict&& value) && {
  storage_.emplace_back(std::move(value));
  return std::move(*this);
}
Value::List&& Value::List::Append(List&& value) && {
  storage_.emplace_back(std::move(value));
  return std::move(*this);
}

// Inserts before pos, so end() appends, and returns the position of the new element. Later
// elements shift by one, so use the result in place of older iterators.
Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  return storage_.insert(pos, std::move(value));
}

// Removes every equal element and returns how many there were. Equality includes the type, so
// erasing the integer 1 leaves a 1.0 in place. The argument must not refer to an element of this
// list, because removal shifts elements while still comparing with it.
size_t Value::List::EraseValue(const Value& value) {
  return std::erase(storage_, value);
}

std::string Value::List::DebugString() const {
  std::string json;
  JSONWriter::WriteWithOptions(*this, JSONWriter::OPTIONS_PRETTY_PRINT, &json);
  return json;
}

// Elements are stored directly, not behind pointers as in Dict, so the storage's own comparison
// already compares contents, in order.
bool operator==(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ == rhs.storage_;
}

// The first unequal pair decides; if there is none, the shorter list is smaller.
bool operator<(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ < rhs.storage_;
}

// ---------------------------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::Dict& dict) {
  return out << dict.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::List& list) {
  return out << list.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::Type& type) {
  return out << Value::GetTypeName(type);
}

}  // namespace base
