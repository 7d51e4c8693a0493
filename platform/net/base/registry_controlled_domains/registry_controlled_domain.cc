/*
 * Finds the registrable domain of a host, that is its public suffix plus one label. Both public
 * overloads turn away IP addresses and hand a canonical host to one shared function, which sets a
 * trailing dot aside and consults libpsl. With private registries included libpsl gives the domain
 * directly; without them the suffix is searched for here, label by label.
 */
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <libpsl.h>

#include "base/logging.h"
#include "net/base/url_util.h"
#include "url/gurl.h"

namespace net::registry_controlled_domains {

namespace {

// The static is initialised once, even with several threads calling, so a missing list is logged
// once.
const psl_ctx_t* PublicSuffixList() {
  static const psl_ctx_t* const list = [] {
    const psl_ctx_t* builtin = psl_builtin();
    if (!builtin) {
      LOG(ERROR) << "registry_controlled_domains - libpsl has no built-in "
                    "public suffix list; no host has a registrable domain";
    }
    return builtin;
  }();
  return list;
}

// The label before the longest public suffix of |name|, with that suffix,
// counting only the ICANN section's rules.
std::string IcannDomainAndRegistry(const psl_ctx_t* list,
                                   const std::string& name) {
  size_t previous = std::string::npos;
  size_t start = 0;
  while (true) {
    // Tests the longest candidate first. For "a.foo.blogspot.com" start moves through 0, 2, 6 and
    // 15; "com" matches at 15, and previous, 6, gives "blogspot.com".
    if (psl_is_public_suffix2(list, name.c_str() + start, PSL_TYPE_ICANN)) {
      // No previous start means the whole name is a suffix, so no label is left to add.
      return previous == std::string::npos ? std::string()
                                           : name.substr(previous);
    }
    size_t dot = name.find('.', start);
    if (dot == std::string::npos) {
      return std::string();
    }
    previous = start;
    start = dot + 1;
  }
}

std::string DomainAndRegistryOfCanonicalHost(std::string_view host,
                                             PrivateRegistryFilter filter) {
  // One trailing dot names the same host; it is set aside for the lookup
  // and put back on the result. Any other empty label has no domain.
  const bool trailing_dot = !host.empty() && host.back() == '.';
  std::string_view name_view =
      trailing_dot ? host.substr(0, host.size() - 1) : host;
  if (name_view.empty() || name_view.front() == '.' ||
      name_view.back() == '.' ||
      name_view.find("..") != std::string_view::npos) {
    return std::string();
  }
  const psl_ctx_t* list = PublicSuffixList();
  if (!list) {
    return std::string();
  }
  // libpsl takes a null-terminated string, which a view does not promise.
  const std::string name(name_view);
  std::string result;
  if (filter == INCLUDE_PRIVATE_REGISTRIES) {
    if (const char* domain = psl_registrable_domain(list, name.c_str())) {
      result = domain;
    }
  } else {
    result = IcannDomainAndRegistry(list, name);
  }
  // The dot goes only onto a found domain; "com." must give empty text, not ".".
  if (!result.empty() && trailing_dot) {
    result.push_back('.');
  }
  return result;
}

}  // namespace

std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter) {
  if (!gurl.is_valid() || !gurl.has_host() || gurl.HostIsIPAddress()) {
    return std::string();
  }
  return DomainAndRegistryOfCanonicalHost(gurl.host_piece(), filter);
}

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  url::CanonHostInfo host_info;
  const std::string canonical = CanonicalizeHost(host, &host_info);
  // Tested after canonicalising, since only then does "0x7f.1" show itself to be an address.
  if (canonical.empty() || host_info.IsIPAddress()) {
    return std::string();
  }
  return DomainAndRegistryOfCanonicalHost(canonical, filter);
}

}  // namespace net::registry_controlled_domains
