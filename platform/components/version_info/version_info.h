// Mirrors the platform's components/version_info/version_info.h: the
// platform's own version, fixed at build time. Only the version texts. Left
// out: the product name, channel, build date and revision.
#ifndef COMPONENTS_VERSION_INFO_VERSION_INFO_H_
#define COMPONENTS_VERSION_INFO_VERSION_INFO_H_

#include <string_view>

namespace version_info {

// "148.0.7778.0".
constexpr std::string_view GetVersionNumber() {
  return "148.0.7778.0";
}

// The first number of the version, "148".
constexpr std::string_view GetMajorVersionNumber() {
  return GetVersionNumber().substr(0, GetVersionNumber().find('.'));
}

}  // namespace version_info

#endif  // COMPONENTS_VERSION_INFO_VERSION_INFO_H_
