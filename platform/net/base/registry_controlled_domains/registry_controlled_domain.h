// Mirrors the platform's
// net/base/registry_controlled_domains/registry_controlled_domain.h: the
// registrable domain ("eTLD+1") of a host by the public suffix list, with the
// list's private registries counted or not.
//
// The list is libpsl's built-in copy, compiled into the library from the
// system's public suffix list when the library was built: like the
// platform's own compiled-in list it is fixed for the life of the binary,
// needs no file at run time and gives every process the same answers.
// Unknown top-level domains count as registries, as in the platform. Leaves
// out the registry-length functions, url::Origin overloads and
// SameDomainOrHost.
#ifndef NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
#define NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_

#include <string>
#include <string_view>

class GURL;

namespace net::registry_controlled_domains {

enum PrivateRegistryFilter {
  // Only the list's ICANN section: "foo.blogspot.com" -> "blogspot.com".
  EXCLUDE_PRIVATE_REGISTRIES = 0,
  // Private registries too: "foo.blogspot.com" stays whole.
  INCLUDE_PRIVATE_REGISTRIES,
};

// The registrable domain of |gurl|'s host: "www.example.co.uk" gives
// "example.co.uk". Empty text for an invalid URL, a URL without a host, an
// IP address, a host that is itself a registry ("co.uk", "localhost") and a
// host with empty labels. A host's trailing dot is kept on the result
// ("www.example.com." gives "example.com.").
std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter);

// The same for a host name given on its own; it is canonicalised first
// (lower case, escapes decoded), and a host that does not canonicalise has
// none.
std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter);

}  // namespace net::registry_controlled_domains

#endif  // NET_BASE_REGISTRY_CONTROLLED_DOMAINS_REGISTRY_CONTROLLED_DOMAIN_H_
