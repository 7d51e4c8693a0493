// Mirrors the platform's TestingBrowserProcess: the g_browser_process of unit
// tests, into which a test puts the local state and profile manager it needs
// (both absent at first, as early in a real start). CreateInstance() makes it
// the global; DeleteInstance() removes it. Like the browser's, it sets the
// process's extension system client for its life. Left out: the platform's
// other browser-wide test doubles.
#ifndef CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
#define CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_

#include <memory>

#include "chrome/browser/browser_process.h"

namespace extensions {
class ChromeExtensionsBrowserClient;
}

class TestingBrowserProcess : public BrowserProcess {
 public:
  static void CreateInstance();
  static void DeleteInstance();
  static TestingBrowserProcess* GetGlobal();

  TestingBrowserProcess(const TestingBrowserProcess&) = delete;
  TestingBrowserProcess& operator=(const TestingBrowserProcess&) = delete;

  // Not owned; null removes it.
  void SetLocalState(PrefService* local_state);
  // Owned; null destroys the current one (and its profiles).
  void SetProfileManager(std::unique_ptr<ProfileManager> profile_manager);
  void SetShuttingDown(bool is_shutting_down);

  // BrowserProcess:
  PrefService* local_state() override;
  ProfileManager* profile_manager() override;
  bool IsShuttingDown() override;

 private:
  TestingBrowserProcess();
  ~TestingBrowserProcess() override;

  PrefService* local_state_ = nullptr;
  std::unique_ptr<ProfileManager> profile_manager_;
  bool is_shutting_down_ = false;
  // As in the browser, the process's extensions::ExtensionsBrowserClient for
  // this object's life.
  std::unique_ptr<extensions::ChromeExtensionsBrowserClient>
      extensions_browser_client_;
};

#endif  // CHROME_TEST_BASE_TESTING_BROWSER_PROCESS_H_
