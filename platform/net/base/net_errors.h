// Mirrors the platform's net/base/net_errors.h: net::Error with the
// platform's codes (listed in net_error_list.h) and their names. Leaves out
// the codes nothing here names, the system-error mapping and the
// certificate-error range helpers.
#ifndef NET_BASE_NET_ERRORS_H_
#define NET_BASE_NET_ERRORS_H_

#include <string>

namespace net {

enum Error {
  OK = 0,

#define NET_ERROR(label, value) ERR_##label = value,
#include "net/base/net_error_list.h"
#undef NET_ERROR
};

// "net::OK", "net::ERR_BLOCKED_BY_ADMINISTRATOR", ...
std::string ErrorToString(int error);

// The same without the "net::" prefix; "<unknown>" for a code that is not
// listed.
std::string ErrorToShortString(int error);

}  // namespace net

#endif  // NET_BASE_NET_ERRORS_H_
