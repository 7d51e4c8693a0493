// Mirrors the platform's BrowserProcessImpl: the production BrowserProcess of
// the browser's start-up. It becomes g_browser_process for its life. Local
// state is read from "<user data dir>/Local State" (registered by
// chrome::RegisterLocalState) when first asked for; the profile manager is made
// on first use. StartTearDown() begins the shutdown: IsShuttingDown() becomes
// true, the profile manager and with it every profile are destroyed, and local
// state is written. It owns the process's extensions::ExtensionsBrowserClient.
// Left out: the platform's other browser-wide services and its shutdown phases.
#ifndef CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_
#define CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_

#include <memory>

#include "base/files/file_path.h"
#include "chrome/browser/browser_process.h"

namespace extensions {
class ChromeExtensionsBrowserClient;
}

class BrowserProcessImpl : public BrowserProcess {
 public:
  explicit BrowserProcessImpl(const base::FilePath& user_data_dir);
  BrowserProcessImpl(const BrowserProcessImpl&) = delete;
  BrowserProcessImpl& operator=(const BrowserProcessImpl&) = delete;
  ~BrowserProcessImpl() override;

  void StartTearDown();

  // BrowserProcess:
  PrefService* local_state() override;
  ProfileManager* profile_manager() override;
  bool IsShuttingDown() override;

 private:
  const base::FilePath user_data_dir_;
  bool tearing_down_ = false;
  std::unique_ptr<PrefService> local_state_;
  std::unique_ptr<ProfileManager> profile_manager_;
  // The extension system's view of the browser, set as the process's client for
  // this object's life.
  std::unique_ptr<extensions::ChromeExtensionsBrowserClient>
      extensions_browser_client_;
};

#endif  // CHROME_BROWSER_BROWSER_PROCESS_IMPL_H_
