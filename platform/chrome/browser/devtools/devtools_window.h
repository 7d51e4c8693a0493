// Mirrors the platform's DevToolsWindow (chrome/browser/devtools/
// devtools_window.h): the developer-tools window of an inspected tab, opened,
// shown again or closed by ToggleDevToolsWindow, and AllowDevToolsFor, the one
// answer to whether developer tools may be used for a profile and a tab. The
// platform asks AllowDevToolsFor before it creates any window (and for the
// enabled state of its developer-tools commands). Its own conditions, in their
// simplest form: the switch "kiosk" refuses, so does the profile's URL block
// list ("policy.url_blocklist") when it blocks the inspector's page;
// otherwise the tab may be inspected. A window is a plain object here (there
// is no UI): it belongs to the list of open windows until it is closed or its
// tab goes. Left out: the front end, docking, agent hosts, the availability
// policy, worker and extension inspection.
#ifndef CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_
#define CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_

#include <string>

#include "base/memory/raw_ptr.h"
#include "content/public/browser/web_contents_observer.h"

class Profile;

namespace content {
class WebContents;
}

// What a toggle asks for; a toggle of an open window closes it.
class DevToolsToggleAction {
 public:
  enum Type { kShow, kToggle, kInspect };

  static DevToolsToggleAction Show() { return DevToolsToggleAction(kShow); }
  static DevToolsToggleAction Toggle() { return DevToolsToggleAction(kToggle); }
  static DevToolsToggleAction Inspect() {
    return DevToolsToggleAction(kInspect);
  }

  Type type() const { return type_; }

 private:
  explicit DevToolsToggleAction(Type type) : type_(type) {}
  Type type_;
};

// What opened the window.
enum class DevToolsOpenedByAction {
  kUnknown,
  kMainMenuOrMainShortcut,
  kContextMenuInspect,
};

// The platform's page of the developer-tools front end, which its URL block
// list can block.
inline constexpr char kDevToolsInspectorURL[] =
    "devtools://devtools/bundled/inspector.html";

class DevToolsWindow : public content::WebContentsObserver {
 public:
  DevToolsWindow(const DevToolsWindow&) = delete;
  DevToolsWindow& operator=(const DevToolsWindow&) = delete;
  ~DevToolsWindow() override;

  // Whether developer tools may be used for `profile` and `web_contents`.
  static bool AllowDevToolsFor(Profile* profile,
                               content::WebContents* web_contents);

  // Opens a window for `inspected_web_contents` (when none is open and
  // AllowDevToolsFor lets it), shows the open one again, or, for a toggle
  // that `force_open` does not override, closes it.
  static void ToggleDevToolsWindow(content::WebContents* inspected_web_contents,
                                   Profile* profile,
                                   bool force_open,
                                   const DevToolsToggleAction& action,
                                   const std::string& settings,
                                   DevToolsOpenedByAction opened_by);

  // ToggleDevToolsWindow with force_open and kShow.
  static void OpenDevToolsWindow(content::WebContents* inspected_web_contents,
                                 Profile* profile,
                                 DevToolsOpenedByAction opened_by);

  // The open window of `inspected_web_contents`, or null.
  static DevToolsWindow* GetInstanceForInspectedWebContents(
      content::WebContents* inspected_web_contents);

  Profile* profile() const { return profile_; }
  DevToolsOpenedByAction opened_by() const { return opened_by_; }
  // How often the window was shown (1 when it opened).
  int show_count() const { return show_count_; }

 private:
  DevToolsWindow(content::WebContents* inspected_web_contents,
                 Profile* profile,
                 DevToolsOpenedByAction opened_by);

  void Show();
  // Destroys the window.
  void CloseWindow();

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

  raw_ptr<Profile> profile_;
  const DevToolsOpenedByAction opened_by_;
  int show_count_ = 0;
};

#endif  // CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_
