/*
 * Wraps an origin as a storage key and converts it to and from text. Deserialize() parses the text
 * as a URL and accepts it only if the resulting origin would be written the same way.
 */
#include "third_party/blink/public/common/storage_key/storage_key.h"

#include <ostream>

#include "url/gurl.h"

namespace blink {

StorageKey::StorageKey() = default;
StorageKey::StorageKey(const url::Origin& origin) : origin_(origin) {}
StorageKey::StorageKey(const StorageKey&) = default;
StorageKey::StorageKey(StorageKey&&) noexcept = default;
StorageKey& StorageKey::operator=(const StorageKey&) = default;
StorageKey& StorageKey::operator=(StorageKey&&) noexcept = default;
StorageKey::~StorageKey() = default;

// static
StorageKey StorageKey::CreateFirstParty(const url::Origin& origin) {
  return StorageKey(origin);
}

// static
std::optional<StorageKey> StorageKey::Deserialize(std::string_view text) {
  GURL url{std::string(text)};
  if (!url.is_valid()) {
    return std::nullopt;
  }
  url::Origin origin = url::Origin::Create(url);
  if (origin.opaque() || origin.GetURL().spec() != text) {
    return std::nullopt;
  }
  return StorageKey(origin);
}

std::string StorageKey::Serialize() const {
  // An opaque origin has no URL to write; its text, "null", cannot be read back.
  if (origin_.opaque()) {
    return origin_.Serialize();
  }
  return origin_.GetURL().spec();
}

std::ostream& operator<<(std::ostream& out, const StorageKey& key) {
  return out << key.Serialize();
}

}  // namespace blink
