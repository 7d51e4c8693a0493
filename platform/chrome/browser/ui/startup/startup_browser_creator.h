// Mirrors the platform's StartupBrowserCreator: opens the first browser window
// of a start for the profile the start chose, in incognito when the command
// line and the preferences ask for it and incognito is available. Left out:
// URLs from the command line, session restore, the profile picker, app and
// kiosk launches and the first-run experience.
#ifndef CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
#define CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_

class Browser;
class Profile;

namespace base {
class CommandLine;
}

class StartupBrowserCreator {
 public:
  StartupBrowserCreator();
  StartupBrowserCreator(const StartupBrowserCreator&) = delete;
  StartupBrowserCreator& operator=(const StartupBrowserCreator&) = delete;
  ~StartupBrowserCreator();

  // Opens the first window for `profile`; false when none could be opened.
  bool Start(const base::CommandLine& command_line, Profile* profile);

  // The profile the first window opens with: `profile`'s incognito profile
  // when the start asks for incognito and it is available, else `profile`
  // (with a WARNING when the "incognito" switch was refused).
  static Profile* GetPrivateProfileIfRequested(
      const base::CommandLine& command_line,
      Profile* profile);
};

#endif  // CHROME_BROWSER_UI_STARTUP_STARTUP_BROWSER_CREATOR_H_
