// Mirrors the platform's test whether the location bar may offer the AI-mode
// button to a profile, which the AI-mode page action and its location-bar icon
// both rely on. The platform's conditions, in their stand-in form: the
// profile's "omnibox.show_ai_mode_omnibox_button" is true; the profile has an
// AI-mode eligibility service, its feature is enabled and it reports the
// profile eligible; and the location bar's context allows it (below). Left
// out: the page action's own controller and its metrics.
#ifndef CHROME_BROWSER_UI_OMNIBOX_AI_MODE_BUTTON_ELIGIBILITY_H_
#define CHROME_BROWSER_UI_OMNIBOX_AI_MODE_BUTTON_ELIGIBILITY_H_

#include "url/gurl.h"

class Profile;

namespace omnibox {

// What of the location bar the button's test reads. The stand-in's rule: the
// user is not editing the text, the current page has a valid URL, and the page
// is a web page or the new-tab page (never another internal page).
struct LocationBarContext {
  enum class PageType { kWeb, kNewTabPage, kInternal };

  bool user_input_in_progress = false;
  GURL current_url;
  PageType page_type = PageType::kWeb;

  // A location bar that shows `url` and is not being edited; the page type
  // follows the URL's scheme and host.
  static LocationBarContext ShowingPage(const GURL& url);
};

// False for a null profile.
bool AiModeButtonEligibility(Profile* profile,
                             const LocationBarContext& context);

}  // namespace omnibox

#endif  // CHROME_BROWSER_UI_OMNIBOX_AI_MODE_BUTTON_ELIGIBILITY_H_
