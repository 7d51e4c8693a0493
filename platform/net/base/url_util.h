// Mirrors the platform's net/base/url_util.h in the query helpers the browser
// uses and the stand-alone host canonicaliser. Leaves out the rest of the
// file (IDN display, localhost and data-URL helpers, DNS name checks).
#ifndef NET_BASE_URL_UTIL_H_
#define NET_BASE_URL_UTIL_H_

#include <optional>
#include <string>
#include <string_view>

#include "url/url_canon.h"

class GURL;

namespace net {

// |url| with "name=value" appended to its query ("&" first when the query is
// not empty); name and value are escaped with base::EscapeQueryParamValue,
// which writes a space as "+". An invalid |url| gives an empty GURL.
GURL AppendQueryParameter(const GURL& url,
                          std::string_view name,
                          std::string_view value);

// Looks up the first parameter of |url|'s query whose name is |search_key|
// (compared as written, escapes included). On a match writes its value,
// unescaped with '+' read as a space, to |out_value| and returns true.
bool GetValueForKeyInQuery(const GURL& url,
                           std::string_view search_key,
                           std::string* out_value);

// Walks the "name=value" parameters of a URL's query, split at '&'. Empty
// parameters are skipped; a parameter without '=' has an empty value. The
// URL must outlive the iterator.
class QueryIterator {
 public:
  explicit QueryIterator(const GURL& url);
  QueryIterator(const QueryIterator&) = delete;
  QueryIterator& operator=(const QueryIterator&) = delete;
  ~QueryIterator();

  std::string_view GetKey() const;
  std::string_view GetValue() const;
  // The value with escapes decoded and '+' read as a space.
  const std::string& GetUnescapedValue();

  bool IsAtEnd() const;
  void Advance();

 private:
  std::string_view query_;
  size_t next_ = 0;
  bool at_end_ = false;
  std::string_view key_;
  std::string_view value_;
  std::optional<std::string> unescaped_value_;
};

// Canonicalises a host name given on its own (lower case, escapes decoded,
// IP addresses in canonical form). Returns empty text for a host that is not
// valid; |host_info| tells names from addresses.
std::string CanonicalizeHost(std::string_view host,
                             url::CanonHostInfo* host_info);

}  // namespace net

#endif  // NET_BASE_URL_UTIL_H_
