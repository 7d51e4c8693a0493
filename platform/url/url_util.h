// Mirrors the platform's url/url_util.h: the table of standard schemes with
// their kind and default port, and canonicalisation of a whole URL text.
//
// The platform starts with http, https, ws, wss, ftp and file as standard
// schemes and its embedder adds its own (chrome, chrome-extension, devtools)
// at start-up; here those three are in the table from the start, so every
// test and tool parses "chrome://..." the way the browser does without a
// registration step. Leaves out scheme registration at run time, the
// character-set converters, and IDN: a host with non-ASCII letters, or one
// that decodes to them, does not canonicalise.
#ifndef URL_URL_UTIL_H_
#define URL_URL_UTIL_H_

#include <string>
#include <string_view>

#include "url/third_party/mozilla/url_parse.h"

namespace url {

// How the parts after "scheme:" are read for a standard scheme.
enum SchemeType {
  // scheme://user:pass@host:port/path (http, https, ws, wss, ftp).
  SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION,
  // scheme://host/path; a user name, password or port given is dropped
  // (file, chrome, chrome-extension, devtools).
  SCHEME_WITH_HOST,
  // Not a standard scheme: everything after ':' is an opaque path with an
  // optional query and ref (data, about, javascript, mailto, ...).
  SCHEME_WITHOUT_AUTHORITY,
};

// Whether |scheme| (lower case, without ':') is standard; the kind is
// written to |type| when it is not null.
bool IsStandard(std::string_view scheme, SchemeType* type = nullptr);

// The default port of a standard scheme, or PORT_UNSPECIFIED when the scheme
// has none.
int DefaultPortForScheme(std::string_view scheme);

// Canonicalises |spec| into |output| and records its components in
// |output_parsed|. Returns whether the URL is valid; when it is not, the
// output still holds the best-effort canonical text (the GURL's "possibly
// invalid spec").
bool Canonicalize(std::string_view spec,
                  std::string* output,
                  Parsed* output_parsed);

}  // namespace url

#endif  // URL_URL_UTIL_H_
