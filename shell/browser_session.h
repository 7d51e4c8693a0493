// One zelk_browser session: reads commands, one a line, and runs them against
// the started browser on its UI thread, printing each result and what happens
// meanwhile (storage changes reaching the configuration's subscribers, the
// built-in extension loading and unloading, the configuration's state). Runs
// as the browser's ui_task: it returns at "quit" or at the end of input, and
// the browser then shuts down.
//
// The commands themselves live in the area files (command_areas.h); the
// session holds what they act on (the current profile, the current browser
// window, whose tabs the tab commands act on, the output) and what their
// handlers share.
#ifndef SHELL_BROWSER_SESSION_H_
#define SHELL_BROWSER_SESSION_H_

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/values.h"

class Browser;
class ChromeContentBrowserClient;
class Profile;

namespace content {
class NavigationHandle;
struct NavigationThrottleDecision;
class WebContents;
}  // namespace content

namespace net {
class NetworkChangeNotifierPassive;
}

namespace zelk::shell {

struct Command;
class CommandTable;
class SessionTab;
class ShellOutput;
class StandInBlockedPage;

// The extension data keys the product reads; the session follows each of
// them through zelk::Config::subscribe_to_key.
extern const char* const kWatchedKeys[11];

class BrowserSession {
 public:
  // `output`, `input` and `network` are not owned and outlive the session;
  // `network` is the process-wide notifier the session tells of "network
  // offline" and "network online" (null: those commands fail).
  BrowserSession(ShellOutput* output,
                 FILE* input,
                 net::NetworkChangeNotifierPassive* network);
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;
  ~BrowserSession();

  // Every command of a session, each area's in the order the help lists them.
  static const CommandTable& Commands();

  // Reads and runs commands until "quit" or the end of input. UI thread.
  void Run();

  // Runs one line; false once the session should end.
  bool ExecuteLine(const std::string& line);

  // For the command handlers.

  ShellOutput& output() { return *output_; }
  // The profile that commands act on.
  Profile* profile() const { return profile_; }
  net::NetworkChangeNotifierPassive* network() const { return network_; }
  // Ends the session once the current command is done.
  void Quit() { quit_ = true; }

  // Makes `profile` the current one and, for a regular profile, the last
  // used; starts following its configuration; prints the profile as the
  // result of `command_name`. The current window becomes the last active
  // window of that profile, or none until a tab or window opens.
  void SwitchTo(Profile* profile, const std::string& command_name);
  // An off-the-record profile of `original` that is not its incognito one,
  // the same one each time: what "profile incognito" inspects when the
  // configuration refuses the incognito profile.
  Profile* InspectionOffTheRecordProfile(Profile* original);

  // The window the tab commands act on; null when the current profile has
  // none open yet.
  Browser* browser() const { return browser_; }
  // Makes `browser` (an open window) the current window and its profile the
  // current profile, as activating a window does.
  void ActivateWindow(Browser* browser);
  // Closes `browser` (an open window) with its tabs, which the session stops
  // following first. When it was the current window, the current profile's
  // last active window, if any, takes its place.
  void CloseWindow(Browser* browser);
  // The window's place in the order windows opened, its profile and its
  // tabs.
  static base::Value::Dict WindowFields(Browser* browser);
  // Which profile a result is about; with its folder and whether the built-in
  // extension is loaded in it.
  static base::Value::Dict ProfileFields(Profile* profile);
  static base::Value::Dict ProfileDetails(Profile* profile);

  // The current window's tabs in the order `tabs` lists them, one selected
  // while there are any.
  size_t tab_count() const;
  size_t selected_index() const;
  // Opens a blank tab of the current profile at the end of the current window
  // (opening a window for the profile first when it has none) and selects it;
  // null after printing why as the error of `command`.
  SessionTab* OpenTab(const Command& command);
  // The tab `index`, or the selected one; null after printing why as the
  // error of `command`.
  // Follows the tabs that the browser opened on its own (a help page) as the
  // session's own.
  void AdoptTabs();
  SessionTab* TabAt(const Command& command, int index);
  SessionTab* SelectedTab(const Command& command);
  // One window: the selected tab is shown, the one it replaces is hidden.
  void Select(size_t index);
  // Destroys the tab `index`; when it was selected, the tab before it takes
  // its place, as in a tab strip.
  void CloseTab(size_t index);
  // The index of the tab showing `web_contents` in its window, or -1.
  int IndexOf(content::WebContents* web_contents) const;
  base::Value::Dict TabFields(size_t index) const;
  // The blocked page that `tab` shows, or null.
  StandInBlockedPage* PageOf(const SessionTab& tab) const;

 private:
  class ProfileWatch;

  void OnThrottleDecision(content::NavigationHandle& handle,
                          const content::NavigationThrottleDecision& decision);
  // Told by the blocked pages' stand-ins what they do.
  void OnBlockedPage(StandInBlockedPage* page,
                     const std::string& what,
                     base::Value::Dict details);

  SessionTab* SessionTabOf(content::WebContents* contents) const;
  void Watch(Profile* profile);
  void OpenToolbar(Profile* profile);
  // Prints the configuration's state of each watched profile when it
  // changed since it was last printed.
  void ReportConfigStates();

  const raw_ptr<ShellOutput> output_;
  const raw_ptr<FILE> input_;
  const raw_ptr<net::NetworkChangeNotifierPassive> network_;
  raw_ptr<Profile> profile_ = nullptr;
  raw_ptr<Browser> browser_ = nullptr;
  bool quit_ = false;
  // The tabs of every window; their contents belong to the windows' tab
  // strips.
  std::vector<std::unique_ptr<SessionTab>> tabs_;
  // By the original profile's directory.
  std::map<base::FilePath, raw_ptr<Profile>> inspection_profiles_;
  // The live blocked-page stand-ins.
  std::vector<raw_ptr<StandInBlockedPage>> pages_;
  // Installed when the start-up installed no content browser client.
  std::unique_ptr<ChromeContentBrowserClient> browser_client_;
  // One for each regular profile the session has seen, by directory.
  std::map<base::FilePath, std::unique_ptr<ProfileWatch>> watches_;
};

}  // namespace zelk::shell

#endif  // SHELL_BROWSER_SESSION_H_
