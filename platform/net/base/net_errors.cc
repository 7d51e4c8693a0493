/*
 * Turns error codes into their names through a switch generated from the error list.
 */
#include "net/base/net_errors.h"

namespace net {

std::string ErrorToString(int error) {
  return "net::" + ErrorToShortString(error);
}

std::string ErrorToShortString(int error) {
  switch (error) {
    case OK:
      return "OK";
// Each list entry becomes a case, so two labels sharing a value would not compile.
#define NET_ERROR(label, value) \
  case ERR_##label:             \
    return "ERR_" #label;
#include "net/base/net_error_list.h"
#undef NET_ERROR
    default:
      return "<unknown>";
  }
}

}  // namespace net
