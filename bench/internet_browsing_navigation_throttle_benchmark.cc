// The secure-access throttle's decision for one navigation, on its two
// common paths, with logging to no destination (logging::LOG_NONE at the
// product's minimum, ZELK), so the figures hold the decision without the log
// file's I/O:
//  - connected: the configuration allows browsing (lookup of the profile's
//    Config and of "connected");
//  - blocked: disconnected, no exemption applies; the tab is marked in its
//    reloader and the blocked page's load is posted. The posted loads are
//    dropped outside the timing by ending the tab they were posted for.
// Against the floor of one lookup of the profile's Config.
#include <memory>
#include <string>

#include "base/check.h"
#include "base/files/file_path.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/values.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/common/content_client.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "net/test/mock_network_change_notifier.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_browsing_navigation_throttle.h"
#include "zelk/test/test_navigation_handle.h"

namespace {

// Tabs are renewed after this many blocked decisions, so the posted loads
// never pile up.
constexpr int kDecisionsPerTab = 1000;

// A browser with one profile whose configuration is loaded, and a tab.
class Browser {
 public:
  explicit Browser(bool connected) {
    extensions::ExtensionsBrowserClient::Set(&extensions_client_);
    old_client_ = content::SetBrowserClientForTesting(&browser_client_);
    network_.mock_network_change_notifier()->SetConnectionType(
        net::NetworkChangeNotifier::CONNECTION_WIFI);
    profile_ = std::make_unique<TestingProfile>();
    base::Value::Dict manifest;
    manifest.Set("manifest_version", 3);
    manifest.Set("name", "Zelk");
    manifest.Set("version", "1.1.0.50");
    std::string error;
    extension_ = extensions::Extension::Create(
        base::FilePath("zelk_extension/extension"),
        extensions::mojom::ManifestLocation::kComponent, manifest,
        extensions::Extension::NO_FLAGS, zelk::kZelkExtensionId, &error);
    CHECK(extension_) << error;
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistry::Get(profile_.get());
    registry->AddEnabled(extension_);
    registry->TriggerOnLoaded(extension_.get());
    base::Value::Dict data;
    data.Set("connected", connected);
    data.Set("username", "ann.smith@example.com");
    extensions::StorageFrontend::Get(profile_.get())
        ->Set(extension_, extensions::StorageAreaNamespace::kLocal,
              std::move(data), base::DoNothing());
    task_environment_.RunUntilIdle();
    CHECK(zelk::ConfigurationManager::get_config(profile_.get()));
    task_environment_.RunUntilIdle();
    CHECK(zelk::ConfigurationManager::get_config(profile_.get())->is_loaded());
    NewTab();
  }
  ~Browser() {
    tab_.reset();
    task_environment_.RunUntilIdle();
    profile_.reset();
    task_environment_.RunUntilIdle();
    content::SetBrowserClientForTesting(old_client_);
    extensions::ExtensionsBrowserClient::Set(nullptr);
  }

  // Ends the current tab (its posted loads then do nothing) and opens another.
  void NewTab() {
    tab_.reset();
    task_environment_.RunUntilIdle();
    tab_ = content::WebContents::Create(
        content::WebContents::CreateParams(profile_.get()));
  }

  TestingProfile* profile() { return profile_.get(); }
  content::WebContents* tab() { return tab_.get(); }

 private:
  content::BrowserTaskEnvironment task_environment_;
  extensions::ChromeExtensionsBrowserClient extensions_client_;
  ChromeContentBrowserClient browser_client_;
  content::ContentBrowserClient* old_client_ = nullptr;
  net::test::ScopedMockNetworkChangeNotifier network_;
  std::unique_ptr<TestingProfile> profile_;
  scoped_refptr<const extensions::Extension> extension_;
  std::unique_ptr<content::WebContents> tab_;
};

void LogToNowhere() {
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_NONE;
  logging::InitLogging(settings);
  logging::SetMinLogLevel(logging::LOGGING_ZELK);
}

void BM_ThrottleDecision(benchmark::State& state) {
  const bool connected = state.range(0) != 0;
  LogToNowhere();
  {
    Browser browser(connected);
    zelk::test::TestNavigationHandle handle(
        GURL("https://news.example.com/world/today?edition=en"));
    handle.redirect_chain = {handle.url};
    zelk::test::TestNavigationThrottleRegistry registry(handle);
    zelk::InternetBrowsingNavigationThrottle throttle(registry);
    handle.web_contents = browser.tab();
    const auto expected = connected ? content::NavigationThrottle::PROCEED
                                    : content::NavigationThrottle::CANCEL;
    int decisions = 0;
    for (auto _ : state) {
      const content::NavigationThrottle::ThrottleCheckResult result =
          throttle.check_browsing_allowed(&handle);
      if (result.action() != expected) {
        state.SkipWithError("unexpected decision");
        break;
      }
      if (!connected && ++decisions == kDecisionsPerTab) {
        state.PauseTiming();
        browser.NewTab();
        handle.web_contents = browser.tab();
        decisions = 0;
        state.ResumeTiming();
      }
    }
  }
  logging::ResetLoggingForTesting();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThrottleDecision)->ArgName("connected")->Arg(0)->Arg(1);

// The floor: one lookup of the profile's configuration.
void BM_GetConfig(benchmark::State& state) {
  LogToNowhere();
  {
    Browser browser(/*connected=*/true);
    for (auto _ : state) {
      zelk::Config* config =
          zelk::ConfigurationManager::get_config(browser.profile());
      benchmark::DoNotOptimize(config);
    }
  }
  logging::ResetLoggingForTesting();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetConfig);

}  // namespace

BENCHMARK_MAIN();
