// One build of a window's app menu with its three submenus, as the menu
// button does each time it opens, for a profile with a configuration (four
// lookups of it) and for one without, against one lookup of the profile's
// configuration.
#include <memory>

#include "base/functional/bind.h"
#include "benchmark/benchmark.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/toolbar/app_menu_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/keyed_service/core/keyed_service.h"
#include "content/public/test/browser_task_environment.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace {

std::unique_ptr<KeyedService> BuildNoConfig(content::BrowserContext*) {
  return nullptr;
}

// A browser process with one profile and one window of it.
class OneWindow {
 public:
  explicit OneWindow(bool with_config) {
    TestingBrowserProcess::CreateInstance();
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    CHECK(profile_manager_->SetUp());
    profile_ = profile_manager_->profile_manager()->GetProfile(
        profile_manager_->profiles_dir().AppendASCII("Default"));
    CHECK(profile_);
    if (!with_config) {
      zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
          profile_, base::BindRepeating(&BuildNoConfig));
    }
    CHECK_EQ(zelk::ConfigurationManager::get_config(profile_) != nullptr,
             with_config);
    browser_ = Browser::Create(Browser::CreateParams(profile_, true));
    CHECK(browser_);
  }
  ~OneWindow() {
    BrowserList::GetInstance()->CloseAllBrowsers();
    profile_manager_.reset();
    TestingBrowserProcess::DeleteInstance();
  }

  Profile* profile() { return profile_; }
  Browser* browser() { return browser_; }

 private:
  content::BrowserTaskEnvironment task_environment_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
  Profile* profile_ = nullptr;
  Browser* browser_ = nullptr;
};

void BM_BuildAppMenu(benchmark::State& state) {
  OneWindow window(/*with_config=*/state.range(0) != 0);
  for (auto _ : state) {
    AppMenuModel model(window.browser());
    model.Init();
    benchmark::DoNotOptimize(model.GetItemCount());
  }
}
BENCHMARK(BM_BuildAppMenu)->ArgName("config")->Arg(1)->Arg(0);

void BM_ConfigLookup(benchmark::State& state) {
  OneWindow window(/*with_config=*/true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        zelk::ConfigurationManager::get_config(window.profile()));
  }
}
BENCHMARK(BM_ConfigLookup);

}  // namespace

BENCHMARK_MAIN();
