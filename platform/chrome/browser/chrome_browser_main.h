// Mirrors the platform's chrome/browser/chrome_browser_main.h: the browser's
// own steps of the browser process's start-up and shutdown, which the content
// layer calls in order (content::BrowserMainParts).
//   PreCreateThreads   the browser process object (g_browser_process) with
//                      "Local State" read and its registrations, and the
//                      resource packs
//   PostCreateThreads  the threads of the browser's own that need the pool
//                      (the product's control thread)
//   PreMainMessageLoopRun(Impl)
//                      every keyed-service factory, then the last-used
//                      profile (under "--user-data-dir", or the default
//                      folder) with its extension system and component
//                      extensions, then the remote-debugging server (when
//                      asked for and allowed), then the product log's
//                      rotation
//   PostMainMessageLoopRun
//                      the tear-down: profiles and their keyed services shut
//                      down, preferences committed
//   PostDestroyThreads the browser process object goes (the control thread
//                      just before it)
// Leaves out first run, the process singleton, metrics, browser windows and
// session restore, and the extra-parts hooks.
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "content/public/browser/browser_main_parts.h"

class AutoUpdateThread;
class BrowserProcessImpl;
class Profile;
class RemoteDebuggingServer;

// The browser's exit code when the user data directory or the profile cannot
// be used.
inline constexpr int RESULT_CODE_PROFILE_UNAVAILABLE = 21;

class ChromeBrowserMainParts : public content::BrowserMainParts {
 public:
  ChromeBrowserMainParts();
  ChromeBrowserMainParts(const ChromeBrowserMainParts&) = delete;
  ChromeBrowserMainParts& operator=(const ChromeBrowserMainParts&) = delete;
  ~ChromeBrowserMainParts() override;

  // content::BrowserMainParts:
  int PreCreateThreads() override;
  void PostCreateThreads() override;
  // Runs on the UI thread once the browser's threads exist; returns the result
  // code.
  int PreMainMessageLoopRun() override;
  void PostMainMessageLoopRun() override;
  void PostDestroyThreads() override;

 private:
  int PreMainMessageLoopRunImpl();

  std::unique_ptr<BrowserProcessImpl> browser_process_;
  // The profile the browser started with; owned by the profile manager.
  raw_ptr<Profile> profile_ = nullptr;
  // Listens from start-up until the main loop has run.
  std::unique_ptr<RemoteDebuggingServer> remote_debugging_server_;
  // Zelk: the control thread, from the threads' creation until the browser
  // process object goes; null when it failed to start.
  std::unique_ptr<AutoUpdateThread> auto_update_thread_;
  // The result of start-up so far; 0 is success.
  int result_code_ = content::RESULT_CODE_NORMAL_EXIT;
};

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
