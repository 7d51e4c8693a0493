/*
 * Rejects a header value with one search over its bytes.
 */
#include "net/http/http_util.h"

namespace net {

// static
bool HttpUtil::IsValidHeaderValue(std::string_view value) {
  // The explicit length 3 keeps the leading NUL from ending the set.
  return value.find_first_of(std::string_view("\0\r\n", 3)) ==
         std::string_view::npos;
}

}  // namespace net
