/*
 * Builds the Macintosh user agent as nested text: an OS version goes into the OS and CPU part,
 * which fits between the parentheses of the full string. The version comes either from the running
 * system, capped at 10_15_7, or fixed at that value.
 */
#include "content/public/common/user_agent.h"

#include "base/strings/stringprintf.h"
#include "base/system/sys_info.h"

namespace content {

namespace {

// Reported whatever processor the machine really has.
constexpr char kCpuType[] = "Intel";

}  // namespace

std::string GetUnifiedPlatform() {
  return BuildOSCpuInfoFromOSVersionAndCpuType("10_15_7", kCpuType);
}

std::string GetOSVersion() {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t bugfix = 0;
  base::SysInfo::OperatingSystemVersionNumbers(&major, &minor, &bugfix);
  return GetOSVersionForTesting(major, minor, bugfix);
}

std::string GetOSVersionForTesting(int32_t major_version,
                                   int32_t minor_version,
                                   int32_t bugfix_version) {
  // Sites read "10_" as the only major version there is; later systems give
  // the last 10.x version instead.
  if (major_version >= 11) {
    // All three numbers change together: 14.2.1 becomes 10_15_7, while replacing the major alone
    // would give 10_2_1. 10.14.6 skips this branch and stays 10_14_6.
    major_version = 10;
    minor_version = 15;
    bugfix_version = 7;
  }
  return base::StringPrintf("%d_%d_%d", major_version, minor_version,
                            bugfix_version);
}

std::string BuildOSCpuInfo() {
  return BuildOSCpuInfoFromOSVersionAndCpuType(GetOSVersion(), kCpuType);
}

std::string BuildOSCpuInfoFromOSVersionAndCpuType(std::string_view os_version,
                                                  std::string_view cpu_type) {
  std::string info = "Macintosh; ";
  info.append(cpu_type).append(" Mac OS X ").append(os_version);
  return info;
}

std::string BuildUserAgentFromOSAndProduct(std::string_view os_info,
                                           std::string_view product) {
  std::string user_agent = "Mozilla/5.0 (";
  // The text goes in unescaped, so a ")" inside `os_info` would end the parenthesised part early.
  user_agent.append(os_info)
      .append(") AppleWebKit/537.36 (KHTML, like Gecko) ")
      .append(product)
      .append(" Safari/537.36");
  return user_agent;
}

}  // namespace content
