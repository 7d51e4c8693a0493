// Mirrors the platform's net/http/http_util.h: helpers for HTTP header text.
// Only the check of a header value. Left out: parsing and every other helper.
#ifndef NET_HTTP_HTTP_UTIL_H_
#define NET_HTTP_HTTP_UTIL_H_

#include <string_view>

namespace net {

class HttpUtil {
 public:
  HttpUtil() = delete;

  // True when `value` may be sent as a header value: it holds no NUL,
  // carriage return or line feed, which would end or split the header.
  static bool IsValidHeaderValue(std::string_view value);
};

}  // namespace net

#endif  // NET_HTTP_HTTP_UTIL_H_
