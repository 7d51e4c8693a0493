/*
 * Opens the browser's help and settings pages as tabs. Both paths settle on a window, build a URL
 * and fall to ShowSingletonTab, which prefers a tab already showing that URL, then a new-tab page
 * in the active tab, then a new tab. Settings first look for a tab on any settings page and reuse
 * it. Help takes its URL from a table indexed by HelpSource, unless the profile has a
 * configuration.
 */
#include "chrome/browser/ui/chrome_pages.h"

#include <memory>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/metrics/user_metrics.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/configuration_manager.h"

namespace chrome {
namespace {

constexpr char kNewTabPageURL[] = "chrome://newtab/";
constexpr char kSettingsURL[] = "chrome://settings/";

// The platform's help pages, one for each entry point.
constexpr const char* kHelpPages[] = {
    "https://support.browser-platform.example/?p=help&ctx=keyboard",
    "https://support.browser-platform.example/?p=help&ctx=menu",
    "https://support.browser-platform.example/?p=webhid",
    "https://support.browser-platform.example/?p=help&ctx=settings",
    "https://support.browser-platform.example/?p=webusb",
};

void ShowHelpImpl(Browser* browser, Profile* profile, HelpSource source) {
  base::RecordAction(base::UserMetricsAction("ShowHelpTab"));
  GURL url = GetHelpPageURL(source);
  // Zelk: a profile with a configuration gets the maker's support page from
  // every help entry point.
  if (zelk::ConfigurationManager::get_config(profile)) {
    url = GURL(zelk::kZelkSupportPageURL);
  }
  if (browser) {
    ShowSingletonTab(browser, url);
    return;
  }
  // The loop runs on past a match, so of several tabbed windows the one opened last is taken.
  Browser* tabbed = nullptr;
  for (Browser* open : BrowserList::GetInstance()->browsers()) {
    if (open->profile() == profile && open->is_type_normal()) {
      tabbed = open;
    }
  }
  if (!tabbed) {
    tabbed = Browser::Create(Browser::CreateParams(profile, true));
    if (!tabbed) {
      return;
    }
  }
  ShowSingletonTab(tabbed, url);
}

// A tabbed window of `profile`: the last active one, or a new one.
Browser* FindOrCreateTabbedBrowser(Profile* profile) {
  for (Browser* open :
       BrowserList::GetInstance()->browsers_ordered_by_activation()) {
    if (open->profile() == profile && open->is_type_normal()) {
      return open;
    }
  }
  return Browser::Create(Browser::CreateParams(profile, true));
}

}  // namespace

GURL GetHelpPageURL(HelpSource source) {
  // The enum's values are the table's indexes, so both must keep the same order: HELP_SOURCE_WEBUI
  // is 3 and picks the fourth entry, ctx=settings. A value outside 0 to 4 ends the process at the
  // CHECK.
  const int index = static_cast<int>(source);
  CHECK(index >= 0 && index < static_cast<int>(std::size(kHelpPages)))
      << "no help source " << index;
  return GURL(kHelpPages[index]);
}

void ShowHelp(Browser* browser, HelpSource source) {
  CHECK(browser);
  ShowHelpImpl(browser, browser->profile(), source);
}

void ShowHelpForProfile(Profile* profile, HelpSource source) {
  // A null profile is ignored, whereas ShowHelp ends the process on a null browser.
  if (!profile) {
    return;
  }
  ShowHelpImpl(nullptr, profile, source);
}

GURL GetSettingsUrl(std::string_view sub_page) {
  return GURL(std::string(kSettingsURL) + std::string(sub_page));
}

void ShowSettings(Browser* browser) {
  ShowSettingsSubPage(browser, "");
}

void ShowSettingsSubPage(Browser* browser, std::string_view sub_page) {
  ShowSettingsSubPageInTabbedBrowser(browser, sub_page);
}

void ShowSettingsSubPageInTabbedBrowser(Browser* browser,
                                        std::string_view sub_page) {
  CHECK(browser);
  base::RecordAction(base::UserMetricsAction("ShowOptions"));
  // The command may come from a window without a tab strip of its own (an
  // app or a popup): settings open in a tabbed window of the profile.
  Browser* tabbed = browser->is_type_normal()
                        ? browser
                        : FindOrCreateTabbedBrowser(browser->profile());
  // Null when the profile had no tabbed window and none could be opened; the command then does
  // nothing.
  if (!tabbed) {
    return;
  }
  const GURL url = GetSettingsUrl(sub_page);
  TabStripModel* tabs = tabbed->tab_strip_model();
  // One settings tab a window: one that shows any of its pages goes to this
  // one.
  for (int i = 0; i < tabs->count(); ++i) {
    content::WebContents* contents = tabs->GetWebContentsAt(i);
    if (contents->GetLastCommittedURL().GetWithEmptyPath() ==
        url.GetWithEmptyPath()) {
      tabs->ActivateTabAt(i);
      // A tab already on the wanted page is only activated, so it is not reloaded.
      if (contents->GetLastCommittedURL() != url) {
        content::NavigationController::LoadURLParams load(url);
        load.transition_type = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
        contents->GetController().LoadURLWithParams(load);
      }
      return;
    }
  }
  ShowSingletonTab(tabbed, url);
}

int ShowSingletonTab(Browser* browser, const GURL& url) {
  TabStripModel* tabs = browser->tab_strip_model();
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->GetWebContentsAt(i)->GetLastCommittedURL() == url) {
      tabs->ActivateTabAt(i);
      return i;
    }
  }
  content::WebContents* target = tabs->GetActiveWebContents();
  int index = tabs->active_index();
  // Only a new-tab page is overwritten, so another page in the active tab stays. An empty strip
  // has no active tab, which also leads to appending one.
  if (!target || target->GetLastCommittedURL() != GURL(kNewTabPageURL)) {
    std::unique_ptr<content::WebContents> contents =
        content::WebContents::Create(
            content::WebContents::CreateParams(browser->profile()));
    // Kept for the load below, because the strip takes ownership in the next step.
    target = contents.get();
    index = tabs->AppendWebContents(std::move(contents), /*foreground=*/true);
  }
  content::NavigationController::LoadURLParams load(url);
  load.transition_type = ui::PAGE_TRANSITION_AUTO_BOOKMARK;
  target->GetController().LoadURLWithParams(load);
  return index;
}

}  // namespace chrome
