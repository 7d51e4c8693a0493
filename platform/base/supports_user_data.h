// Mirrors the platform's base::SupportsUserData: an object that carries data of
// other components, each entry owned by the object under a key that is the
// address of something static of its owner. An entry's destructor may look its
// own key up again (it finds nothing) and may set or remove other entries. Left
// out: the sequence checks and the cloning of data between objects of different
// kinds beyond CloneDataFrom.
#ifndef BASE_SUPPORTS_USER_DATA_H_
#define BASE_SUPPORTS_USER_DATA_H_

#include <map>
#include <memory>

namespace base {

class SupportsUserData {
 public:
  // Derive from this to be held as user data.
  class Data {
   public:
    virtual ~Data() = default;
    // A copy for CloneDataFrom; the default gives none, so the entry is not
    // copied.
    virtual std::unique_ptr<Data> Clone();
  };

  SupportsUserData();
  SupportsUserData(const SupportsUserData&) = delete;
  SupportsUserData& operator=(const SupportsUserData&) = delete;
  virtual ~SupportsUserData();

  // The entry under `key`, or null.
  Data* GetUserData(const void* key) const;
  // Takes the entry out; null when there is none.
  [[nodiscard]] std::unique_ptr<Data> TakeUserData(const void* key);
  // Sets (or with null, removes) the entry under `key`; a replaced entry is
  // destroyed after the new one is in place.
  void SetUserData(const void* key, std::unique_ptr<Data> data);
  void RemoveUserData(const void* key);

  // Copies every entry of `other` that can be cloned.
  void CloneDataFrom(const SupportsUserData& other);

 protected:
  // Destroys every entry now; owners call it when their entries must end before
  // the rest of the owner does.
  void ClearAllUserData();

 private:
  std::map<const void*, std::unique_ptr<Data>> user_data_;
};

}  // namespace base

#endif  // BASE_SUPPORTS_USER_DATA_H_
