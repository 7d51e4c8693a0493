// Mirrors the platform's components/embedder_support/user_agent_utils.h: the
// browser's default user agent, which the platform asks for wherever it needs
// one (its network requests among them, through the content client). Built
// from the switches "user-agent" and "headless", the feature
// ReduceUserAgentMinorVersion and the platform's version. Left out: the
// user-agent client hints (brand lists and metadata), the enterprise policy on
// the reduction and the Android variants.
#ifndef COMPONENTS_EMBEDDER_SUPPORT_USER_AGENT_UTILS_H_
#define COMPONENTS_EMBEDDER_SUPPORT_USER_AGENT_UTILS_H_

#include <string>

namespace embedder_support {

// "Chrome/148.0.0.0" while ReduceUserAgentMinorVersion is on, else
// "Chrome/148.0.7778.0".
std::string GetProductAndVersion();

// The value of "user-agent" when it is a valid header value; otherwise the
// built user agent.
std::string GetUserAgent();

}  // namespace embedder_support

#endif  // COMPONENTS_EMBEDDER_SUPPORT_USER_AGENT_UTILS_H_
