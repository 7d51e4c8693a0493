// Mirrors the names of the platform's omnibox profile preferences that this
// tree registers (chrome/browser/prefs/browser_prefs.cc). Left out: every
// other omnibox preference and the platform's own registration function.
#ifndef COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_PREFS_H_
#define COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_PREFS_H_

namespace omnibox {

// Profile. Boolean, true by default: the user's choice to show the AI-mode
// button in the location bar.
inline constexpr char kShowAiModeOmniboxButton[] =
    "omnibox.show_ai_mode_omnibox_button";

}  // namespace omnibox

#endif  // COMPONENTS_OMNIBOX_BROWSER_OMNIBOX_PREFS_H_
