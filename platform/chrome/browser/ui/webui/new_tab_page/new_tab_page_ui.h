// Mirrors the part of the platform's new-tab page WebUI (host "new-tab-page")
// that decides its compose-box and AI load-time values: the booleans its data
// source hands to the page. The platform's tests, in their stand-in form:
// - the profile is eligible for AI mode: it has an AI-mode eligibility
//   service, omnibox::kAiModeOmniboxEntryPoint is enabled and the service
//   reports the profile eligible;
// - the compose-box test: kNtpComposebox is enabled and the profile is
//   eligible for AI mode;
// - the deep-search and create-image tests: the compose-box test and their
//   own feature;
// - the action chips: an eligible profile, kNtpActionChips enabled and
//   "NewTabPage.ToolChipsVisible" true; when they end off, the boolean sample
//   false of kActionChipsShownHistogram records that no chip was shown.
// Left out: the page's resources, handlers and every other load-time value.
#ifndef CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_
#define CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_

#include "base/values.h"

class Profile;

class NewTabPageUI {
 public:
  static constexpr char kActionChipsShownHistogram[] =
      "NewTabPage.ActionChips.Shown";

  NewTabPageUI() = delete;

  // The load-time values of a page of `profile`, fixed when its data source
  // is built.
  static base::Value::Dict GetLoadTimeValues(Profile* profile);
};

#endif  // CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NEW_TAB_PAGE_UI_H_
