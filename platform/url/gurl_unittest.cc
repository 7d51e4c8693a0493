/*
 * Checks GURL from the outside, mostly with tables that pair an input with its expected canonical
 * text or parts. The first tests fix what parsing accepts, rewrites and rejects; the later ones
 * cover the part accessors, Resolve, ReplaceComponents and comparison, which all rely on that
 * canonical form. Each test builds its own URLs, so no state is shared and order does not matter.
 * Table loops stream the input into each check, so a failure names its row.
 */
#include "url/gurl.h"

#include <sstream>
#include <string>

#include "gtest/gtest.h"
#include "url/third_party/mozilla/url_parse.h"

namespace {

struct CanonCase {
  const char* input;
  const char* spec;  // Expected canonical text of a valid URL.
};

// Each row has to be valid and already stable after one pass, so a new row's expected text must
// itself parse to the same text.
TEST(GURLTest, CanonicalisesStandardUrls) {
  const CanonCase kCases[] = {
      // Scheme and host lower case; the path keeps its case.
      {"HTTP://WWW.Example.COM/Path", "http://www.example.com/Path"},
      {"https://example.com", "https://example.com/"},
      // Default ports dropped, others kept, leading zeros removed.
      {"http://example.com:80/", "http://example.com/"},
      {"https://example.com:443/a", "https://example.com/a"},
      {"https://example.com:80/a", "https://example.com:80/a"},
      {"http://example.com:0080/", "http://example.com/"},
      {"http://example.com:/", "http://example.com/"},
      {"ws://example.com:80/", "ws://example.com/"},
      {"wss://example.com:443/s", "wss://example.com/s"},
      // Dot segments, also escaped, never above the root.
      {"http://h/a/b/../c/./d", "http://h/a/c/d"},
      {"http://h/a/b/..", "http://h/a/"},
      {"http://h/../../x", "http://h/x"},
      {"http://h/a/%2e%2E/b/%2e", "http://h/b/"},
      {"http://h/a//b", "http://h/a//b"},
      // Backslashes and any run of slashes after the scheme.
      {"http:\\\\h\\a\\b", "http://h/a/b"},
      {"http:example.com/x", "http://example.com/x"},
      {"http:///example.com", "http://example.com/"},
      // Escaping of unsafe path, query and ref characters.
      {"http://h/a b\"<>`{}", "http://h/a%20b%22%3C%3E%60%7B%7D"},
      {"http://h/?q=a b\"<>&x=%41", "http://h/?q=a%20b%22%3C%3E&x=%41"},
      {"http://h/#a b\"`", "http://h/#a%20b%22%60"},
      {"http://h/\xc3\xa9?\xc3\xa9#\xc3\xa9", "http://h/%C3%A9?%C3%A9#%C3%A9"},
      {"http://h/?", "http://h/?"},
      {"http://h/#", "http://h/#"},
      // Surrounding spaces trimmed, tabs and line breaks inside removed.
      {"  \thttp://h/a\n\rb \n", "http://h/ab"},
      // Host: escapes decoded, trailing dot kept.
      {"http://%65xample.com/", "http://example.com/"},
      {"http://Example.COM./", "http://example.com./"},
      // User information kept, empty parts dropped.
      {"http://user:pa%20ss@h/", "http://user:pa%20ss@h/"},
      {"http://user:@h/", "http://user@h/"},
      {"http://@h/", "http://h/"},
      // IPv4 in its various notations, IPv6 compressed in brackets.
      {"http://192.168.0.1/", "http://192.168.0.1/"},
      {"http://192.168.0.1./", "http://192.168.0.1/"},
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0300.0250.0.01/", "http://192.168.0.1/"},
      {"http://[2001:DB8:0:0:0:0:0:1]:8080/", "http://[2001:db8::1]:8080/"},
      {"http://[::1]/", "http://[::1]/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[1:0:2:3:4:5:6:7]/", "http://[1:0:2:3:4:5:6:7]/"},
      {"http://[::ffff:1.2.3.4]/", "http://[::ffff:102:304]/"},
      // The browser's own schemes are standard too.
      {"CHROME://Zelk-Internet-Blocked", "chrome://zelk-internet-blocked/"},
      {"chrome://zelk-internet-blocked/?blockedUrl=https%3A%2F%2Fa.com%2F",
       "chrome://zelk-internet-blocked/?blockedUrl=https%3A%2F%2Fa.com%2F"},
      {"chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/popup.html",
       "chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/popup.html"},
      {"devtools://devtools/bundled/inspector.html",
       "devtools://devtools/bundled/inspector.html"},
      // Host-only schemes take no port or user information.
      {"chrome://settings:8080/x", "chrome://settings/x"},
      // File URLs: no host is fine.
      {"file:///tmp/a/../b", "file:///tmp/b"},
      {"file:/tmp/x", "file:///tmp/x"},
      {"file://server/share", "file://server/share"},
      {"FILE://", "file:///"},
      // Path URLs keep their text.
      {"about:blank", "about:blank"},
      {"data:text/html,<b>Hi there</b>", "data:text/html,<b>Hi there</b>"},
      {"javascript:alert(1 + 1)", "javascript:alert(1 + 1)"},
      {"mailto:Someone@Example.com?subject=a b",
       "mailto:Someone@Example.com?subject=a%20b"},
      {"data:,\x01\x7f\xc3\xa9", "data:,%01%7F%C3%A9"},
  };
  for (const CanonCase& c : kCases) {
    GURL url(c.input);
    EXPECT_TRUE(url.is_valid()) << c.input;
    EXPECT_EQ(url.spec(), c.spec) << c.input;
    // Canonical text is a fixed point.
    EXPECT_EQ(GURL(url.spec()).spec(), url.spec()) << c.input;
  }
}

TEST(GURLTest, RejectsInvalidInput) {
  const char* kInvalid[] = {
      "",
      "   ",
      "http://",
      "http:///",
      "https://?q",
      "http://exa mple.com/",
      "http://exa%20mple.com/",
      "http://a<b/",
      "http://a^b/",
      "http://a|b/",
      "http://a%zzb/",
      "http://a%/",
      "http://h:65536/",
      "http://h:12ab/",
      "http://h:-1/",
      "http://[::1/",
      "http://[::1]x/",
      "http://[1:2]/",
      "http://[fe80::1%25eth0]/",
      "http://1.2.3.256/",
      "http://1.2.3.4.5/",
      "http://1..2.3/",
      "http://foo.09/",
      "http://0x100000000/",
      "http://\xc3\xa9xample.com/",
      "http://%C3%A9xample.com/",
      "http://a:b@/",
      "://x",
      "example.com",
      "/relative/path",
      "1http://x/",
      "ht tp://x/",
      "chrome://",
  };
  for (const char* input : kInvalid) {
    GURL url(input);
    EXPECT_FALSE(url.is_valid()) << input;
    // spec() has to hide the text of an invalid URL, even where possibly_invalid_spec() still has
    // some.
    EXPECT_TRUE(url.spec().empty()) << input;
    EXPECT_FALSE(url.SchemeIsHTTPOrHTTPS() && url.is_valid()) << input;
  }
}

TEST(GURLTest, InvalidUrlKeepsPossiblyInvalidSpec) {
  GURL spaced("http://exa mple.com/");
  EXPECT_FALSE(spaced.is_valid());
  EXPECT_FALSE(spaced.is_empty());
  // Only a fragment is looked for, so the test does not fix how the space in the bad host is
  // written.
  EXPECT_NE(spaced.possibly_invalid_spec().find("exa"), std::string::npos);

  GURL no_scheme("not a url");
  EXPECT_EQ(no_scheme.possibly_invalid_spec(), "not a url");
  EXPECT_FALSE(no_scheme.has_scheme());
  // With no host parsed, the accessor returns empty text rather than slicing at an unset position.
  EXPECT_EQ(no_scheme.host(), "");

  std::ostringstream out;
  // The stream operator writes the text of an invalid URL too, where spec() would print nothing.
  out << no_scheme;
  EXPECT_EQ(out.str(), "not a url");

  // A default GURL and one built from empty text are both empty, while the two invalid URLs above
  // keep their text.
  EXPECT_TRUE(GURL().is_empty());
  EXPECT_TRUE(GURL("").is_empty());
  EXPECT_FALSE(GURL().is_valid());
}

TEST(GURLTest, ComponentsOfAStandardUrl) {
  // Mixed case in every part shows what is folded: scheme and host become lower case, while user
  // name and password keep theirs. Port 8443 is not the https default, so it stays in the text.
  GURL url("HTTPS://User:Pw@Sub.Example.COM:8443/a/b?x=1&y=2#frag");
  ASSERT_TRUE(url.is_valid());
  EXPECT_EQ(url.scheme(), "https");
  EXPECT_EQ(url.username(), "User");
  EXPECT_EQ(url.password(), "Pw");
  EXPECT_EQ(url.host(), "sub.example.com");
  EXPECT_EQ(url.port(), "8443");
  EXPECT_EQ(url.IntPort(), 8443);
  EXPECT_EQ(url.EffectiveIntPort(), 8443);
  EXPECT_EQ(url.path(), "/a/b");
  EXPECT_EQ(url.query(), "x=1&y=2");
  EXPECT_EQ(url.ref(), "frag");
  EXPECT_TRUE(url.has_host());
  EXPECT_TRUE(url.has_port());
  EXPECT_TRUE(url.has_query());
  EXPECT_TRUE(url.has_ref());
  EXPECT_TRUE(url.SchemeIs("https"));
  // SchemeIs does not fold its argument, so an upper-case name fails to match even though the
  // input was written that way.
  EXPECT_FALSE(url.SchemeIs("HTTPS"));
  EXPECT_TRUE(url.SchemeIsHTTPOrHTTPS());
  EXPECT_FALSE(url.SchemeIsFile());
  EXPECT_TRUE(url.IsStandard());
  EXPECT_FALSE(url.HostIsIPAddress());

  // With no port in the text, IntPort() reports that none was given, and only EffectiveIntPort()
  // falls back to 80 for http.
  GURL plain("http://h/");
  EXPECT_FALSE(plain.has_port());
  EXPECT_EQ(plain.IntPort(), url::PORT_UNSPECIFIED);
  EXPECT_EQ(plain.EffectiveIntPort(), 80);
  EXPECT_FALSE(plain.has_query());
  EXPECT_FALSE(plain.has_ref());
  EXPECT_EQ(plain.query(), "");

  EXPECT_TRUE(GURL("http://h/?").has_query());
  // The chrome scheme is standard but has no default port, so the fallback also ends in
  // PORT_UNSPECIFIED.
  EXPECT_EQ(GURL("chrome://settings/").EffectiveIntPort(),
            url::PORT_UNSPECIFIED);
}

TEST(GURLTest, HostsAndAddresses) {
  // The "[::1]" row is the one where host and host_no_brackets differ. The file row has a valid
  // URL with an empty host, which must not count as an address.
  struct {
    const char* input;
    const char* host;
    const char* host_no_brackets;
    bool is_ip;
  } kCases[] = {
      {"http://1.2.3.4/", "1.2.3.4", "1.2.3.4", true},
      {"http://[::1]:81/", "[::1]", "::1", true},
      {"http://example.com./", "example.com.", "example.com.", false},
      {"http://localhost/", "localhost", "localhost", false},
      {"file:///tmp", "", "", false},
  };
  for (const auto& c : kCases) {
    GURL url(c.input);
    // An invalid URL would make the checks below meaningless, so this stops the whole test instead
    // of moving on to the next row.
    ASSERT_TRUE(url.is_valid()) << c.input;
    EXPECT_EQ(url.host(), c.host) << c.input;
    EXPECT_EQ(url.HostNoBrackets(), c.host_no_brackets) << c.input;
    EXPECT_EQ(url.HostIsIPAddress(), c.is_ip) << c.input;
    // The expected has_host() comes from the table: an empty host string means none.
    EXPECT_EQ(url.has_host(), *c.host != '\0') << c.input;
  }
}

TEST(GURLTest, PathUrlsHaveNoHost) {
  const char* kCases[] = {"about:blank", "data:text/plain,hi",
                          "javascript:void(0)", "foo://bar/baz"};
  for (const char* input : kCases) {
    GURL url(input);
    ASSERT_TRUE(url.is_valid()) << input;
    EXPECT_FALSE(url.IsStandard()) << input;
    EXPECT_FALSE(url.has_host()) << input;
    EXPECT_FALSE(url.SchemeIsHTTPOrHTTPS()) << input;
  }
  // A path URL still has its query and ref split off: "blank" ends at the "?" and "x" at the "#".
  GURL about("about:blank?x#y");
  EXPECT_EQ(about.path(), "blank");
  EXPECT_EQ(about.query(), "x");
  EXPECT_EQ(about.ref(), "y");
}

TEST(GURLTest, Resolve) {
  // The base has both a query and a ref so the rows show which survive. An empty reference keeps
  // "?q" and drops "#r", "#s" replaces only the ref, and "?z" keeps the path "/a/b/c" but replaces
  // the query. Path references start from the directory "/a/b/", so "../d?x" lands on "/a/d?x".
  const GURL base("http://h.com/a/b/c?q#r");
  struct {
    const char* relative;
    const char* expected;
  } kCases[] = {
      {"d", "http://h.com/a/b/d"},     {"../d?x", "http://h.com/a/d?x"},
      {"/d", "http://h.com/d"},        {"//other.com/p", "http://other.com/p"},
      {"?z", "http://h.com/a/b/c?z"},  {"#s", "http://h.com/a/b/c?q#s"},
      {"", "http://h.com/a/b/c?q"},    {"https://x.com/", "https://x.com/"},
      {"  d  ", "http://h.com/a/b/d"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(base.Resolve(c.relative).spec(), c.expected) << c.relative;
  }
  // A path URL has no directory to resolve "y" against, but a ref can still be attached to it.
  EXPECT_FALSE(GURL("data:,x").Resolve("y").is_valid());
  EXPECT_EQ(GURL("data:,x").Resolve("#y").spec(), "data:,x#y");
  // An invalid base fails even for an absolute reference, since validity is checked first.
  EXPECT_FALSE(GURL().Resolve("http://a/").is_valid());
}

TEST(GURLTest, ReplaceComponentsAndEmptyPath) {
  const GURL url("http://u@h.com:81/a/b?q=1#r");
  GURL::Replacements query;
  // The "#" has to be escaped to "%23", or it would end the query early and start a new ref ahead
  // of the existing "#r".
  query.SetQueryStr("x=a#b c");
  EXPECT_EQ(url.ReplaceComponents(query).spec(),
            "http://u@h.com:81/a/b?x=a%23b%20c#r");

  GURL::Replacements clear;
  clear.ClearQuery();
  clear.ClearRef();
  EXPECT_EQ(url.ReplaceComponents(clear).spec(), "http://u@h.com:81/a/b");

  GURL::Replacements path;
  // The "?" becomes "%3F" so that it stays in the path, and the missing leading slash is added.
  // The old query is untouched because only the path and ref are set.
  path.SetPathStr("new?path");
  // Setting an empty ref differs from clearing it: the result ends in a bare "#".
  path.SetRefStr("");
  EXPECT_EQ(url.ReplaceComponents(path).spec(),
            "http://u@h.com:81/new%3Fpath?q=1#");

  GURL::Replacements add_query;
  add_query.SetQueryStr("blockedUrl=1");
  EXPECT_EQ(GURL("chrome://zelk-internet-blocked/")
                .ReplaceComponents(add_query)
                .spec(),
            "chrome://zelk-internet-blocked/?blockedUrl=1");
  // Replacing parts cannot repair an invalid URL; the result is an empty GURL.
  EXPECT_FALSE(GURL("http://").ReplaceComponents(add_query).is_valid());

  // User name and port come before the path, so they survive, while the path, query and ref are
  // dropped.
  EXPECT_EQ(url.GetWithEmptyPath().spec(), "http://u@h.com:81/");
  EXPECT_FALSE(GURL("about:blank").GetWithEmptyPath().is_valid());
}

TEST(GURLTest, ComparesByCanonicalText) {
  // Equal because the scheme and host are lowered, the default port 80 is dropped and the empty
  // path becomes "/".
  EXPECT_EQ(GURL("HTTP://H.com:80"), GURL("http://h.com/"));
  EXPECT_NE(GURL("http://h.com/a"), GURL("http://h.com/b"));
  EXPECT_LT(GURL("http://a.com/"), GURL("http://b.com/"));
  // Only the left side is canonicalised. The text on the right is compared as it stands, so it
  // needs the trailing slash to match.
  EXPECT_TRUE(GURL("http://h.com") == "http://h.com/");
  std::ostringstream out;
  out << GURL("HTTP://H.com");
  EXPECT_EQ(out.str(), "http://h.com/");
}

}  // namespace
