// Mirrors the platform's BrowserProcess and g_browser_process: the browser-wide
// objects. The global is null before the browser process object exists and
// after it is gone, and either accessor may answer null (no local state yet, no
// profile manager yet or any more); callers check. The accessors belong to the
// UI thread. Left out: the many other browser-wide services of the platform.
#ifndef CHROME_BROWSER_BROWSER_PROCESS_H_
#define CHROME_BROWSER_BROWSER_PROCESS_H_

class PrefService;
class ProfileManager;

class BrowserProcess {
 public:
  BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;
  virtual ~BrowserProcess();

  // The "Local State" preferences of the user data directory.
  virtual PrefService* local_state() = 0;
  virtual ProfileManager* profile_manager() = 0;
  // True once the browser's shutdown has begun.
  virtual bool IsShuttingDown() = 0;
};

extern BrowserProcess* g_browser_process;

#endif  // CHROME_BROWSER_BROWSER_PROCESS_H_
