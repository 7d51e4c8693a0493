/*
 * Runs the delegate's feature list step alone under several switch combinations and looks for the
 * expected version in the user agent. The step keeps a feature list that is already installed, so
 * every case must begin without one. The list found at the start is set aside and put back at the
 * end.
 */
#include "chrome/app/chrome_main_delegate.h"

#include <memory>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/test/scoped_command_line.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "gtest/gtest.h"

namespace {

// The feature list that start-up installs from the switches decides the user
// agent the browser's content client hands out.
TEST(ChromeMainDelegateTest, FeatureListFromTheSwitchesReachesTheUserAgent) {
  struct Case {
    // Null means that the switch is not passed at all.
    const char* enable;
    const char* disable;
    // The spaces at both ends make the search match whole tokens, not the start of a longer
    // version.
    const char* product;
  } cases[] = {
      {nullptr, nullptr, " Chrome/148.0.0.0 ZelkBrowser/1.1.0.50 "},
      {nullptr, "ReduceUserAgentMinorVersion",
       " Chrome/148.0.7778.0 ZelkBrowser/1.1.0.50 "},
      {"Other", "First, ReduceUserAgentMinorVersion",
       " Chrome/148.0.7778.0 ZelkBrowser/1.1.0.50 "},
      {"ReduceUserAgentMinorVersion", nullptr,
       " Chrome/148.0.0.0 ZelkBrowser/1.1.0.50 "},
  };
  std::unique_ptr<base::FeatureList> saved =
      base::FeatureList::ClearInstanceForTesting();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    // Scoped to one pass of the loop, so the switches of one case do not reach the next.
    base::test::ScopedCommandLine command_line;
    if (c.enable) {
      command_line.GetProcessCommandLine()->AppendSwitchASCII("enable-features",
                                                              c.enable);
    }
    if (c.disable) {
      command_line.GetProcessCommandLine()->AppendSwitchASCII(
          "disable-features", c.disable);
    }
    ChromeMainDelegate delegate;
    EXPECT_FALSE(delegate.PostEarlyInitialization().has_value());
    ASSERT_TRUE(base::FeatureList::GetInstance());
    const std::string user_agent = ChromeContentBrowserClient().GetUserAgent();
    EXPECT_NE(user_agent.find(c.product), std::string::npos) << user_agent;
    // With this list still in place, the next delegate would return early and the case would see
    // the old features.
    base::FeatureList::ClearInstanceForTesting();
  }
  base::FeatureList::RestoreInstanceForTesting(std::move(saved));
}

}  // namespace
