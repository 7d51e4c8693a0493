// Mirrors the platform's content/public/common/user_agent.h as its macOS build
// has it: the wrapper of every default user agent, the platform description
// (fixed in its reduced form, else from the running system's version) and the
// system version as the user agent writes it. Left out: the Android, Windows
// and Linux descriptions and the client-hints helpers.
#ifndef CONTENT_PUBLIC_COMMON_USER_AGENT_H_
#define CONTENT_PUBLIC_COMMON_USER_AGENT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace content {

// The reduced platform description, "Macintosh; Intel Mac OS X 10_15_7".
std::string GetUnifiedPlatform();

// The running system's version as "major_minor_bugfix"; any version from 11
// on reads "10_15_7", as the platform has frozen it.
std::string GetOSVersion();
std::string GetOSVersionForTesting(int32_t major_version,
                                   int32_t minor_version,
                                   int32_t bugfix_version);

// "Macintosh; Intel Mac OS X " followed by GetOSVersion().
std::string BuildOSCpuInfo();
std::string BuildOSCpuInfoFromOSVersionAndCpuType(std::string_view os_version,
                                                  std::string_view cpu_type);

// "Mozilla/5.0 (<os_info>) AppleWebKit/537.36 (KHTML, like Gecko) <product>
// Safari/537.36".
std::string BuildUserAgentFromOSAndProduct(std::string_view os_info,
                                           std::string_view product);

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_USER_AGENT_H_
