/*
 * Builds the browser's default user agent, unless the command line gives a valid one.
 * GetUserAgent() tries the switch first, then joins a product token and an operating system text
 * through the content layer. Both parts follow the same feature, so a reduced version goes with
 * the reduced platform text.
 */
#include "components/embedder_support/user_agent_utils.h"

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "components/embedder_support/switches.h"
#include "components/version_info/version_info.h"
#include "content/public/common/user_agent.h"
#include "net/http/http_util.h"
#include "third_party/blink/public/common/features.h"
#include "zelk/version.h"

namespace embedder_support {

std::string GetProductAndVersion() {
  std::string product = "Chrome/";
  if (base::FeatureList::IsEnabled(
          blink::features::kReduceUserAgentMinorVersion)) {
    product.append(version_info::GetMajorVersionNumber()).append(".0.0.0");
  } else {
    product.append(version_info::GetVersionNumber());
  }
  return product;
}

std::string GetUserAgent() {
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  if (command_line.HasSwitch(kUserAgent)) {
    std::string user_agent = command_line.GetSwitchValueNative(kUserAgent);
    // A line break in the value would end the header early, so an invalid value is logged and the
    // built string is used.
    if (net::HttpUtil::IsValidHeaderValue(user_agent)) {
      return user_agent;
    }
    LOG(WARNING) << "Ignored invalid value for flag --" << kUserAgent;
  }

  std::string product = GetProductAndVersion();
  if (command_line.HasSwitch(kHeadless)) {
    // Put in front without a space, so it stays one token: HeadlessChrome/148.0.0.0.
    product.insert(0, "Headless");
  }
  // Zelk: names the browser and its own version right after the platform's
  // product token.
  product.append(" ZelkBrowser/").append(zelk::kZelkProductVersion);

  const std::string os_info = base::FeatureList::IsEnabled(
                                  blink::features::kReduceUserAgentMinorVersion)
                                  ? content::GetUnifiedPlatform()
                                  : content::BuildOSCpuInfo();
  return content::BuildUserAgentFromOSAndProduct(os_info, product);
}

}  // namespace embedder_support
