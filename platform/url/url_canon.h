// Mirrors the platform's url/url_canon.h in the piece other components call
// directly: canonicalising one host name on its own, with the family of the
// result (a name, an IPv4 or an IPv6 address, or broken). Leaves out the
// per-component canonicalisers and the CanonOutput buffers; the whole-URL
// canonicaliser is url::Canonicalize (url/url_util.h).
#ifndef URL_URL_CANON_H_
#define URL_URL_CANON_H_

#include <string>
#include <string_view>

namespace url {

struct CanonHostInfo {
  enum Family {
    NEUTRAL,  // A host name (or empty).
    BROKEN,   // Not a valid host; the output is not meaningful.
    IPV4,     // A canonical dotted-quad IPv4 address.
    IPV6,     // A canonical IPv6 address, written in brackets.
  };

  bool IsIPAddress() const { return family == IPV4 || family == IPV6; }

  Family family = NEUTRAL;
};

// Canonicalises |host| (the text between "//" and the port or path of a
// standard URL): percent escapes decoded, ASCII letters lower-cased, IPv4
// numbers in any of the accepted notations written as a dotted quad, IPv6
// addresses compressed in brackets. Appends the result to |output|. Returns
// false, with |host_info| set to BROKEN, when the host holds a forbidden
// character, a bad escape, non-ASCII letters or a malformed address.
bool CanonicalizeHost(std::string_view host,
                      std::string* output,
                      CanonHostInfo* host_info);

}  // namespace url

#endif  // URL_URL_CANON_H_
