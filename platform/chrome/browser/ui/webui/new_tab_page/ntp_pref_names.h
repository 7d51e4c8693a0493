// Mirrors the names of the platform's new-tab page profile preferences that
// this tree registers (chrome/browser/prefs/browser_prefs.cc). Left out: every
// other new-tab page preference.
#ifndef CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_PREF_NAMES_H_
#define CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_PREF_NAMES_H_

namespace ntp_prefs {

// Profile. Boolean, true by default: whether the user keeps the compose box's
// tool chips visible.
inline constexpr char kNtpToolChipsVisible[] = "NewTabPage.ToolChipsVisible";

}  // namespace ntp_prefs

#endif  // CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_PREF_NAMES_H_
