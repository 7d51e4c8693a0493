/*
 * Checks which URLs give tuple origins and which give opaque ones, and how both kinds compare,
 * serialise and sort. The tests feed URL text through GURL into Origin::Create, so the
 * expectations also depend on canonicalisation, such as lower-cased hosts and default ports. The
 * two table-driven tests append the input to the expectations in their loops, so a failure names
 * its row.
 */
#include "url/origin.h"

#include <set>
#include <sstream>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace url {
namespace {

TEST(OriginTest, TupleOrigins) {
  struct {
    const char* url;
    const char* scheme;
    const char* host;
    // The effective port: 80 for http without one, and 0 where the scheme has no default, as with
    // chrome.
    uint16_t port;
    const char* serialized;
  } kCases[] = {
      {"https://Example.com/a?b#c", "https", "example.com", 443,
       "https://example.com"},
      {"http://example.com:8080/", "http", "example.com", 8080,
       "http://example.com:8080"},
      {"http://u:p@[::1]/", "http", "[::1]", 80, "http://[::1]"},
      {"chrome://zelk-internet-blocked/?blockedUrl=x", "chrome",
       "zelk-internet-blocked", 0, "chrome://zelk-internet-blocked"},
      {"chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/a.html",
       "chrome-extension", "hcnmodlpagfkbejihmocnpadlgfkebjo", 0,
       "chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo"},
      {"file:///tmp/x", "file", "", 0, "file://"},
  };
  for (const auto& c : kCases) {
    Origin origin = Origin::Create(GURL(c.url));
    EXPECT_FALSE(origin.opaque()) << c.url;
    EXPECT_EQ(origin.scheme(), c.scheme) << c.url;
    EXPECT_EQ(origin.host(), c.host) << c.url;
    EXPECT_EQ(origin.port(), c.port) << c.url;
    EXPECT_EQ(origin.Serialize(), c.serialized) << c.url;
    EXPECT_TRUE(origin.IsSameOriginWith(GURL(c.url))) << c.url;
    EXPECT_EQ(origin, Origin::Create(GURL(c.url))) << c.url;
  }
  // The path goes and the non-default port 8443 stays.
  EXPECT_EQ(Origin::Create(GURL("https://a.com:8443/x")).GetURL().spec(),
            "https://a.com:8443/");
  EXPECT_EQ(Origin::Create(GURL("file:///x")).GetURL().spec(), "file:///");
}

TEST(OriginTest, OpaqueOrigins) {
  // Non-standard schemes, a host with a space in it and empty text without a scheme all end up
  // opaque.
  const char* kCases[] = {"data:text/html,hi",
                          "about:blank",
                          "javascript:void(0)",
                          "http://exa mple.com/",
                          "",
                          "mailto:a@b.c"};
  for (const char* input : kCases) {
    Origin origin = Origin::Create(GURL(input));
    EXPECT_TRUE(origin.opaque()) << input;
    EXPECT_EQ(origin.scheme(), "") << input;
    EXPECT_EQ(origin.host(), "") << input;
    EXPECT_EQ(origin.port(), 0) << input;
    EXPECT_EQ(origin.Serialize(), "null") << input;
    EXPECT_FALSE(origin.GetURL().is_valid()) << input;
    // Each creation is a new opaque origin; only copies are the same.
    EXPECT_NE(origin, Origin::Create(GURL(input))) << input;
    Origin copy = origin;
    EXPECT_EQ(origin, copy) << input;
    EXPECT_FALSE(origin.IsSameOriginWith(GURL(input))) << input;
  }
  EXPECT_TRUE(Origin().opaque());
  EXPECT_NE(Origin(), Origin());
}

TEST(OriginTest, SameOriginNeedsSchemeHostAndPort) {
  const Origin origin = Origin::Create(GURL("https://a.com/"));
  // Host case and an explicit default port vanish in canonicalisation, so both sides are (https,
  // a.com, 443).
  EXPECT_TRUE(origin.IsSameOriginWith(GURL("https://A.com:443/other")));
  EXPECT_FALSE(origin.IsSameOriginWith(GURL("http://a.com/")));
  EXPECT_FALSE(origin.IsSameOriginWith(GURL("https://a.com:444/")));
  EXPECT_FALSE(origin.IsSameOriginWith(GURL("https://b.a.com/")));
  EXPECT_FALSE(origin.IsSameOriginWith(Origin()));

  // The order keeps distinct origins apart in a set.
  std::set<Origin> origins = {origin, Origin::Create(GURL("https://a.com/x")),
                              Origin::Create(GURL("http://a.com/")), Origin(),
                              Origin()};
  EXPECT_EQ(origins.size(), 4u);

  std::ostringstream out;
  out << origin;
  EXPECT_EQ(out.str(), "https://a.com");
}

}  // namespace
}  // namespace url
