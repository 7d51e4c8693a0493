// Mirrors the platform's browser_commands.h: the functions behind the browser
// commands. Only the new-window family is here.
#ifndef CHROME_BROWSER_UI_BROWSER_COMMANDS_H_
#define CHROME_BROWSER_UI_BROWSER_COMMANDS_H_

class Browser;
class GURL;
class Profile;

namespace chrome {

// Opens a window for `profile` as the platform opens a later window: an
// off-the-record profile keeps its window off the record unless incognito is
// disabled; a guest profile, or a regular one whose later windows must be
// incognito, gets a window of its primary off-the-record profile. Returns the
// window, or null when none could be opened.
Browser* NewEmptyWindow(Profile* profile);
// A new window of the regular profile of `browser`.
Browser* NewWindow(Browser* browser);
// A new window of the primary off-the-record profile of `profile`.
void NewIncognitoWindow(Profile* profile);
// Opens `url` in a new tab of a window of the primary off-the-record profile
// of `profile` (the link context menu's open-in-incognito, 50102). Returns the
// window, or null, opening nothing, when that profile is refused.
Browser* OpenURLOffTheRecord(Profile* profile, const GURL& url);
// Opens an empty window for exactly `profile`; null when it may not have one.
Browser* OpenEmptyWindow(Profile* profile);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_BROWSER_COMMANDS_H_
