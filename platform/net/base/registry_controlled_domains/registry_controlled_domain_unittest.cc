/*
 * Runs one table of hosts through both overloads and both filters, first as plain text and then as
 * the host of an https URL. The expected domains depend on the rules in libpsl's built-in list, so
 * a library built from another list may change the results.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace net::registry_controlled_domains {
namespace {

struct DomainCase {
  const char* host;
  // Expected with INCLUDE_PRIVATE_REGISTRIES; the next field is for EXCLUDE_PRIVATE_REGISTRIES.
  // Empty text means no domain.
  const char* with_private;
  const char* without_private;
};

// "github.io" is itself a private registry, so it has no domain when those count; otherwise "io"
// is the registry and "github.io" the domain. Under kawasaki.jp a wildcard makes "b.kawasaki.jp" a
// registry, so one more label is needed, while the exception for "city" makes "city.kawasaki.jp" a
// domain by itself.
const DomainCase kCases[] = {
    {"www.example.co.uk", "example.co.uk", "example.co.uk"},
    {"example.co.uk", "example.co.uk", "example.co.uk"},
    {"a.b.c.example.com", "example.com", "example.com"},
    {"co.uk", "", ""},
    {"com", "", ""},
    // Private registries stay whole only when they are included.
    {"foo.blogspot.com", "foo.blogspot.com", "blogspot.com"},
    {"a.foo.blogspot.com", "foo.blogspot.com", "blogspot.com"},
    {"x.github.io", "x.github.io", "github.io"},
    {"github.io", "", "github.io"},
    // Wildcard and exception rules.
    {"a.b.kawasaki.jp", "a.b.kawasaki.jp", "a.b.kawasaki.jp"},
    {"www.city.kawasaki.jp", "city.kawasaki.jp", "city.kawasaki.jp"},
    // An unknown top-level domain counts as a registry.
    {"foo.unknowntld", "foo.unknowntld", "foo.unknowntld"},
    // Single labels have none.
    {"localhost", "", ""},
    {"intranet", "", ""},
    // Case and a trailing dot.
    {"WWW.Example.CO.UK", "example.co.uk", "example.co.uk"},
    {"www.example.com.", "example.com.", "example.com."},
    {"com.", "", ""},
    // Empty labels and broken hosts.
    {"", "", ""},
    {".", "", ""},
    {"www.example.com..", "", ""},
    {".example.com", "", ""},
    {"a..example.com", "", ""},
    {"exa mple.com", "", ""},
    // IP addresses have none, in any notation.
    {"192.168.1.1", "", ""},
    {"1.2.3.4.", "", ""},
    {"0x7f.1", "", ""},
    {"[::1]", "", ""},
    {"[2001:db8::1]", "", ""},
};

TEST(RegistryControlledDomainTest, HostText) {
  for (const DomainCase& c : kCases) {
    EXPECT_EQ(GetDomainAndRegistry(c.host, INCLUDE_PRIVATE_REGISTRIES),
              c.with_private)
        << c.host;
    EXPECT_EQ(GetDomainAndRegistry(c.host, EXCLUDE_PRIVATE_REGISTRIES),
              c.without_private)
        << c.host;
  }
}

TEST(RegistryControlledDomainTest, UrlHost) {
  for (const DomainCase& c : kCases) {
    GURL url(std::string("https://") + c.host + "/path");
    if (!url.is_valid()) {
      // A row whose URL does not parse may be skipped only if it expects no domain.
      EXPECT_STREQ(c.with_private, "") << c.host;
      continue;
    }
    EXPECT_EQ(GetDomainAndRegistry(url, INCLUDE_PRIVATE_REGISTRIES),
              c.with_private)
        << c.host;
    EXPECT_EQ(GetDomainAndRegistry(url, EXCLUDE_PRIVATE_REGISTRIES),
              c.without_private)
        << c.host;
  }
  // Covers both early exits of the URL overload: invalid URLs and valid ones without a host.
  const char* kNoHost[] = {"", "http://", "file:///tmp/x", "data:,x",
                           "about:blank"};
  for (const char* spec : kNoHost) {
    EXPECT_EQ(GetDomainAndRegistry(GURL(spec), INCLUDE_PRIVATE_REGISTRIES), "")
        << spec;
  }
}

}  // namespace
}  // namespace net::registry_controlled_domains
