/*
 * Tests the text form of first-party storage keys: writing, reading back, and refusing other
 * forms.
 */
#include "third_party/blink/public/common/storage_key/storage_key.h"

#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace blink {
namespace {

TEST(StorageKeyTest, SerializesAsTheOriginsUrlAndReadsOnlyThatBack) {
  // The page path is not part of the origin, so it must be missing from the text expected below.
  const StorageKey key = StorageKey::CreateFirstParty(url::Origin::Create(
      GURL("chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/page.html")));
  EXPECT_EQ(key.Serialize(),
            "chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/");
  // Deserialize() returns an optional, and an empty one does not equal `key`, so this also checks
  // that parsing succeeded.
  EXPECT_EQ(StorageKey::Deserialize(key.Serialize()), key);
  // A port other than the scheme's default has to survive the reading.
  EXPECT_EQ(StorageKey::Deserialize("https://example.com:8443/")->origin(),
            url::Origin::Create(GURL("https://example.com:8443/")));

  // Not a first-party key's form: a path, no slash, opaque origins, garbage.
  for (const char* text : {"https://example.com/path", "https://example.com",
                           "data:text/plain,x", "null", "", "not a url"}) {
    // Names the failing text, since all the cases share one expectation.
    SCOPED_TRACE(text);
    EXPECT_FALSE(StorageKey::Deserialize(text));
  }
  EXPECT_NE(key, StorageKey::CreateFirstParty(
                     url::Origin::Create(GURL("https://example.com/"))));
}

}  // namespace
}  // namespace blink
