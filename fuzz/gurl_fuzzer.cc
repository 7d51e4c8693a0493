// Arbitrary bytes as a URL: parsing, the origin, the registrable domain and
// the blocked page's query round trip never crash, a valid URL's canonical
// text parses to itself, and a value put into a query reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/base/registry_controlled_domains/registry_controlled_domain.h"
#include "net/base/url_util.h"
#include "url/gurl.h"
#include "url/origin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const GURL url(input);
  url::Origin::Create(url).Serialize();
  net::registry_controlled_domains::GetDomainAndRegistry(
      url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES);
  net::registry_controlled_domains::GetDomainAndRegistry(
      input, net::registry_controlled_domains::EXCLUDE_PRIVATE_REGISTRIES);
  url.Resolve(input);

  if (url.is_valid()) {
    const GURL again(url.spec());
    if (!again.is_valid() || again.spec() != url.spec()) {
      std::abort();
    }
  }

  const GURL page = net::AppendQueryParameter(
      GURL("chrome://zelk-internet-blocked/"), "blockedUrl", url.spec());
  std::string value;
  if (!net::GetValueForKeyInQuery(page, "blockedUrl", &value) ||
      value != url.spec()) {
    std::abort();
  }
  return 0;
}
