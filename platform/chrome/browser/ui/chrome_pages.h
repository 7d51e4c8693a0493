// Mirrors the platform's chrome_pages.h: the browser's own pages that its
// commands and links open. Only the help opener is here.
#ifndef CHROME_BROWSER_UI_CHROME_PAGES_H_
#define CHROME_BROWSER_UI_CHROME_PAGES_H_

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

// Opens `url` in `browser` unless a tab there shows it already (that one is
// activated): in the active tab when it shows the new-tab page, else in a new
// foreground tab. Returns the tab's index.
int ShowSingletonTab(Browser* browser, const GURL& url);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_CHROME_PAGES_H_
