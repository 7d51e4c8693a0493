// One zelk_browser session: reads commands, one a line, and runs them against
// the started browser on its UI thread, printing each result and what happens
// meanwhile (storage changes reaching the configuration's subscribers, the
// built-in extension loading and unloading, the configuration's state). Runs
// as the browser's ui_task: it returns at "quit" or at the end of input, and
// the browser then shuts down.
#ifndef SHELL_BROWSER_SESSION_H_
#define SHELL_BROWSER_SESSION_H_

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/time/time.h"
#include "base/values.h"

class ChromeContentBrowserClient;
class Profile;

namespace content {
class NavigationHandle;
struct NavigationThrottleDecision;
class WebContents;
class WebUI;
}

namespace net {
class NetworkChangeNotifierPassive;
}

namespace zelk::shell {

struct Command;
class ShellOutput;
class StandInBlockedPage;

// The extension data keys the product reads; the session follows each of
// them through zelk::Config::subscribe_to_key.
extern const char* const kWatchedKeys[11];

// How long a command waits for an answer of the browser (a storage
// operation, another thread's accessor) before it reports a failure.
inline constexpr base::TimeDelta kAnswerTimeout = base::Seconds(60);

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

  // Reads and runs commands until "quit" or the end of input. UI thread.
  void Run();

  // Runs one line; false once the session should end.
  bool ExecuteLine(const std::string& line);

 private:
  class ProfileWatch;
  class Tab;

  // Each returns false only for "quit".
  bool Execute(const Command& command);
  void ExtensionSet(const Command& command);
  void ExtensionRemove(const Command& command);
  void ExtensionGet(const Command& command);
  void ShowConfig(const Command& command);
  void ShowNewTab(const Command& command);
  void ShowPinned(const Command& command);
  void ProfileNew(const Command& command);
  void ProfileUse(const Command& command);
  void ProfileIncognito(const Command& command);
  void Accessor(const Command& command);
  void RunUntilIdle(const Command& command);
  void Wait(const Command& command);
  void Network(const Command& command);
  void TabNew(const Command& command);
  void TabSelect(const Command& command);
  void TabVisibility(const Command& command);
  void TabClose(const Command& command);
  void ShowTabs(const Command& command);
  void Navigate(const Command& command);
  void PageConnect(const Command& command);
  void PageState(const Command& command);

  // The tab of a command's index, or null after printing why.
  Tab* TabAt(const Command& command);
  Tab* SelectedTab(const Command& command);
  void Select(size_t index);
  int IndexOf(content::WebContents* web_contents) const;
  base::Value::Dict TabFields(size_t index) const;
  void OnThrottleDecision(content::NavigationHandle& handle,
                          const content::NavigationThrottleDecision& decision);
  // Told by the blocked pages' stand-ins what they do.
  void OnBlockedPage(StandInBlockedPage* page,
                     const std::string& what,
                     base::Value::Dict details);
  StandInBlockedPage* PageOf(Tab* tab) const;

  // Makes `profile` the current one and, for a regular profile, the last
  // used; starts following its configuration.
  void SwitchTo(Profile* profile, const std::string& command_name);
  void Watch(Profile* profile);
  void OpenToolbar(Profile* profile);
  // Prints the configuration's state of each watched profile when it
  // changed since it was last printed.
  void ReportConfigStates();

  // Which profile a result is about; with its folder and whether the built-in
  // extension is loaded in it.
  base::Value::Dict ProfileFields(Profile* profile) const;
  base::Value::Dict ProfileDetails(Profile* profile) const;

  const raw_ptr<ShellOutput> output_;
  const raw_ptr<FILE> input_;
  const raw_ptr<net::NetworkChangeNotifierPassive> network_;
  raw_ptr<Profile> profile_ = nullptr;
  // The tabs in the order `tabs` lists them; `selected_` is an index into
  // them, meaningless while there are none.
  std::vector<std::unique_ptr<Tab>> tabs_;
  size_t selected_ = 0;
  // The live blocked-page stand-ins.
  std::vector<raw_ptr<StandInBlockedPage>> pages_;
  // Installed when the start-up installed no content browser client.
  std::unique_ptr<ChromeContentBrowserClient> browser_client_;
  // One for each regular profile the session has seen, by directory.
  std::map<base::FilePath, std::unique_ptr<ProfileWatch>> watches_;
};

}  // namespace zelk::shell

#endif  // SHELL_BROWSER_SESSION_H_
