// The page context menu built for one click, as the platform builds it on
// every right-click, with logging to no destination (logging::LOG_NONE at the
// product's minimum, ZELK): a page in a windowed tab of a profile with its
// configuration (every gate asks it) and without one (a profile the
// configuration does not serve), and an image; each build queries the
// developer commands' enabled state as the menu's view does. Against the floor
// of one lookup of the profile's Config.
#include <memory>

#include "base/check.h"
#include "base/logging.h"
#include "benchmark/benchmark.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/browser_task_environment.h"
#include "url/gurl.h"
#include "zelk/configuration_manager.h"

namespace {

using MediaType = blink::mojom::ContextMenuDataMediaType;

constexpr int kDevCommands[] = {IDC_CONTENT_CONTEXT_INSPECTELEMENT,
                                IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE,
                                IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP,
                                IDC_CONTENT_CONTEXT_RESTART_PACKAGED_APP,
                                IDC_VIEW_SOURCE};

void LogToNowhere() {
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_NONE;
  logging::InitLogging(settings);
  logging::SetMinLogLevel(logging::LOGGING_ZELK);
}

// range(0): 0 page with a configuration, 1 page without, 2 image with one.
void BM_ContextMenuBuild(benchmark::State& state) {
  LogToNowhere();
  content::BrowserTaskEnvironment task_environment;
  extensions::ChromeExtensionsBrowserClient extensions_client;
  extensions::ExtensionsBrowserClient::Set(&extensions_client);
  {
    TestingProfile profile;
    Profile* menu_profile =
        state.range(0) == 1
            ? profile.GetOffTheRecordProfile(
                  Profile::OTRProfileID::CreateUniqueForTesting(), true)
            : &profile;
    CHECK_EQ(zelk::ConfigurationManager::get_config(menu_profile) != nullptr,
             state.range(0) != 1);
    Browser* browser = Browser::Create(
        Browser::CreateParams(menu_profile, /*user_gesture=*/true));
    CHECK(browser);
    browser->tab_strip_model()->AppendWebContents(
        content::WebContents::Create(
            content::WebContents::CreateParams(menu_profile)),
        /*foreground=*/true);
    content::WebContents* tab =
        browser->tab_strip_model()->GetActiveWebContents();
    content::ContextMenuParams params;
    params.page_url = GURL("https://news.example.com/world/today?edition=en");
    if (state.range(0) == 2) {
      params.media_type = MediaType::kImage;
      params.has_image_contents = true;
      params.src_url = GURL("https://img.example.com/photo.jpg");
    }
    for (auto _ : state) {
      RenderViewContextMenu menu(tab, params);
      menu.Init();
      int enabled = 0;
      for (int id : kDevCommands) {
        enabled += menu.IsCommandIdEnabled(id);
      }
      benchmark::DoNotOptimize(enabled);
      benchmark::DoNotOptimize(menu.items().size());
    }
    BrowserList::GetInstance()->CloseAllBrowsers();
    task_environment.RunUntilIdle();
  }
  task_environment.RunUntilIdle();
  extensions::ExtensionsBrowserClient::Set(nullptr);
}
BENCHMARK(BM_ContextMenuBuild)->Arg(0)->Arg(1)->Arg(2);

void BM_ConfigLookupFloor(benchmark::State& state) {
  content::BrowserTaskEnvironment task_environment;
  extensions::ChromeExtensionsBrowserClient extensions_client;
  extensions::ExtensionsBrowserClient::Set(&extensions_client);
  {
    TestingProfile profile;
    CHECK(zelk::ConfigurationManager::get_config(&profile));
    for (auto _ : state) {
      benchmark::DoNotOptimize(
          zelk::ConfigurationManager::get_config(&profile));
    }
  }
  task_environment.RunUntilIdle();
  extensions::ExtensionsBrowserClient::Set(nullptr);
}
BENCHMARK(BM_ConfigLookupFloor);

}  // namespace

BENCHMARK_MAIN();
