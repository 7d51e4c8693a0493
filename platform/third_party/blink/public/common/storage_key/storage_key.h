// Mirrors the platform's blink::StorageKey for first-party keys: the key that
// partitions storage (IndexedDB, service workers) by origin. Leaves out
// third-party and nonce keys, top-level sites and the ancestor-chain bit; a
// default-constructed key has an opaque origin.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "url/origin.h"

namespace blink {

class StorageKey {
 public:
  StorageKey();
  StorageKey(const StorageKey&);
  StorageKey(StorageKey&&) noexcept;
  StorageKey& operator=(const StorageKey&);
  StorageKey& operator=(StorageKey&&) noexcept;
  ~StorageKey();

  static StorageKey CreateFirstParty(const url::Origin& origin);
  // Reads Serialize()'s form back; nullopt for anything else.
  static std::optional<StorageKey> Deserialize(std::string_view text);

  const url::Origin& origin() const { return origin_; }

  // The origin's URL, "scheme://host[:port]/", as the platform writes a
  // first-party key (and as the developer-tools protocol names it).
  std::string Serialize() const;

  friend bool operator==(const StorageKey& a, const StorageKey& b) {
    return a.origin_ == b.origin_;
  }
  friend bool operator<(const StorageKey& a, const StorageKey& b) {
    return a.origin_ < b.origin_;
  }

 private:
  explicit StorageKey(const url::Origin& origin);

  url::Origin origin_;
};

std::ostream& operator<<(std::ostream& out, const StorageKey& key);

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_STORAGE_KEY_STORAGE_KEY_H_
