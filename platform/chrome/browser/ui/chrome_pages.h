// Mirrors the platform's chrome_pages.h: the browser's own pages that its
// commands and links open. Only the help opener and the settings page are
// here.
#ifndef CHROME_BROWSER_UI_CHROME_PAGES_H_
#define CHROME_BROWSER_UI_CHROME_PAGES_H_

#include <string_view>

class Browser;
class GURL;
class Profile;

namespace chrome {

// Where a help entry point was used.
enum HelpSource {
  HELP_SOURCE_KEYBOARD = 0,  // The keyboard help command (40019).
  HELP_SOURCE_MENU = 1,      // The app menu's help page (40020).
  HELP_SOURCE_WEBHID = 2,    // The human-interface device chooser's link.
  HELP_SOURCE_WEBUI = 3,     // The settings page's help link.
  HELP_SOURCE_WEBUSB = 4,    // The USB device chooser's link.
};

// The platform's own help page for `source`.
GURL GetHelpPageURL(HelpSource source);

// Opens the help page for `source` as a single tab of `browser`.
void ShowHelp(Browser* browser, HelpSource source);
// The same without a window: the single tab of one of `profile`'s windows,
// opening one when it has none.
void ShowHelpForProfile(Profile* profile, HelpSource source);

// "chrome://settings/" followed by `sub_page` ("support", "help", or empty for
// the settings page itself).
GURL GetSettingsUrl(std::string_view sub_page);

// The settings page, and one of its sub-pages, in a tabbed window of
// `browser`'s profile (`browser` itself when it is one, else the last active
// tabbed window of the profile, opened when there is none). A tab already
// showing a settings page is reused and navigated to the sub-page; otherwise
// the page replaces a new-tab page in the active tab or opens in a new
// foreground tab.
void ShowSettings(Browser* browser);
void ShowSettingsSubPage(Browser* browser, std::string_view sub_page);
void ShowSettingsSubPageInTabbedBrowser(Browser* browser,
                                        std::string_view sub_page);

// Opens `url` in `browser` unless a tab there shows it already (that one is
// activated): in the active tab when it shows the new-tab page, else in a new
// foreground tab. Returns the tab's index.
int ShowSingletonTab(Browser* browser, const GURL& url);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_CHROME_PAGES_H_
