/*
 * Checks the query helpers and the host canonicaliser against literal URLs. Appending and looking
 * up are tested apart and then together, with a whole address carried inside another URL's query,
 * which works only if escaping and unescaping are exact opposites for it.
 */
#include "net/base/url_util.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net {
namespace {

TEST(UrlUtilTest, AppendQueryParameter) {
  struct {
    const char* url;
    const char* name;
    const char* value;
    const char* expected;
  } kCases[] = {
      {"chrome://zelk-internet-blocked/", "blockedUrl",
       "https://example.com/a b?x=1&y=%41#f",
       "chrome://zelk-internet-blocked/"
       "?blockedUrl=https%3A%2F%2Fexample.com%2Fa+b%3Fx%3D1%26y%3D%2541%23f"},
      {"http://h/p?a=1", "b", "2", "http://h/p?a=1&b=2"},
      {"http://h/p?", "b", "2", "http://h/p?b=2"},
      {"http://h/p#frag", "k", "v w", "http://h/p?k=v+w#frag"},
      {"http://h/", "a b&c", "=", "http://h/?a+b%26c=%3D"},
      {"http://h/", "k", "", "http://h/?k="},
      {"http://h/", "k", "\xc3\xa9", "http://h/?k=%C3%A9"},
  };
  for (const auto& c : kCases) {
    GURL result = AppendQueryParameter(GURL(c.url), c.name, c.value);
    EXPECT_TRUE(result.is_valid()) << c.url;
    EXPECT_EQ(result.spec(), c.expected) << c.url;
  }
  EXPECT_FALSE(AppendQueryParameter(GURL("http://"), "a", "b").is_valid());
}

TEST(UrlUtilTest, GetValueForKeyInQuery) {
  struct {
    const char* url;
    const char* key;
    bool found;
    const char* value;
  } kCases[] = {
      {"http://h/?a=1&b=2&a=3", "a", true, "1"},
      {"http://h/?a=1&b=2&a=3", "b", true, "2"},
      {"http://h/?a=1", "A", false, ""},
      {"http://h/?ab=1", "a", false, ""},
      {"http://h/?a", "a", true, ""},
      {"http://h/?&&a=x&", "a", true, "x"},
      {"http://h/?a=x+y%20z%2B%26%3D%25", "a", true, "x y z+&=%"},
      {"http://h/?a=%C3%A9%E2%82%AC", "a", true, "\xc3\xa9\xe2\x82\xac"},
      // Control characters stay escaped in the value.
      {"http://h/?a=x%0Ay", "a", true, "x%0Ay"},
      {"http://h/?a=1#a=2", "a", true, "1"},
      {"http://h/#a=2", "a", false, ""},
      {"http://h/", "a", false, ""},
      {"http://exa mple.com/?a=1", "a", false, ""},
  };
  for (const auto& c : kCases) {
    // The preset text shows that a failed lookup leaves the output alone, and tells it from a
    // match with an empty value, as for "?a".
    std::string value = "untouched";
    EXPECT_EQ(GetValueForKeyInQuery(GURL(c.url), c.key, &value), c.found)
        << c.url << " " << c.key;
    EXPECT_EQ(value, c.found ? c.value : "untouched") << c.url << " " << c.key;
  }
}

// The second address has its own '&', '+', '#' and escapes. An unescaped '&' would cut the value
// off after "x=1", and an unescaped '+' would come back as a space.
TEST(UrlUtilTest, BlockedPageAddressRoundTrip) {
  const char* kUrls[] = {
      "https://example.com/",
      "https://user@example.com:8443/a%20b/c?x=1&y=a+b&z=%26#frag",
      "http://[::1]/?q=%C3%A9",
  };
  for (const char* spec : kUrls) {
    GURL original(spec);
    ASSERT_TRUE(original.is_valid()) << spec;
    GURL page = AppendQueryParameter(GURL("chrome://zelk-internet-blocked/"),
                                     "blockedUrl", original.spec());
    std::string read_back;
    ASSERT_TRUE(GetValueForKeyInQuery(page, "blockedUrl", &read_back));
    EXPECT_EQ(read_back, original.spec());
    EXPECT_EQ(GURL(read_back), original);
  }
}

TEST(UrlUtilTest, QueryIteratorWalksParameters) {
  GURL url("http://h/?a=1&&b&c=x%20y=z&=v");
  std::vector<std::string> seen;
  for (QueryIterator it(url); !it.IsAtEnd(); it.Advance()) {
    seen.push_back(std::string(it.GetKey()) + "|" + std::string(it.GetValue()) +
                   "|" + it.GetUnescapedValue());
  }
  // The empty parameter between "&&" is skipped, but "=v" is kept with an empty key. "c" is split
  // at its first '=' only, and its raw value keeps "%20" while the unescaped one has a space.
  EXPECT_EQ(seen, (std::vector<std::string>{"a|1|1", "b||", "c|x%20y=z|x y=z",
                                            "|v|v"}));
  EXPECT_TRUE(QueryIterator(GURL("http://h/")).IsAtEnd());
}

TEST(UrlUtilTest, CanonicalizeHost) {
  url::CanonHostInfo info;
  EXPECT_EQ(CanonicalizeHost("WWW.Example.COM.", &info), "www.example.com.");
  EXPECT_EQ(info.family, url::CanonHostInfo::NEUTRAL);
  // Hexadecimal 7F is 127, and the last part of a short address fills the remaining three bytes,
  // hence 127.0.0.1.
  EXPECT_EQ(CanonicalizeHost("0x7F.1", &info), "127.0.0.1");
  EXPECT_EQ(info.family, url::CanonHostInfo::IPV4);
  EXPECT_EQ(CanonicalizeHost("[0:0::1]", &info), "[::1]");
  EXPECT_EQ(info.family, url::CanonHostInfo::IPV6);
  EXPECT_EQ(CanonicalizeHost("bad host", &info), "");
  // The family reports the failure as well, apart from the empty text.
  EXPECT_EQ(info.family, url::CanonHostInfo::BROKEN);
}

}  // namespace
}  // namespace net
