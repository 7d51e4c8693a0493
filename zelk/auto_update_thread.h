// The control thread "ZelkControlThread": the browser's end of the companion
// control process "browser-control". It keeps the companion running (a check at
// start, then every 5 minutes), owns the browser's one control-channel client
// (created and connected once, at start), reports the signed-in account every
// 60 seconds, and hands the companion's update announcements to the UI thread,
// where the update notice stores them in local state and shows the update
// bubble. The About page's install request ("zelk.confirm_update") becomes a
// confirmation sent from this thread.
//
// Threads: construction, destruction and every task bound to a weak reference
// run on the UI thread; Initialize, the timers' tasks, CleanUp and
// SendUpgradeConfirmation on the control thread; OnBroadcastMessage on the
// client's receiver thread, where it only decodes and posts to the UI thread.
// Weak references may be taken on any of the three threads, but are
// dereferenced and invalidated on the UI thread only.
//
// Timers: both are started on the control thread in Initialize and stopped
// there in CleanUp. They post delayed tasks to the control thread, which follow
// a TaskEnvironment's mock clock in tests (see base/threading/thread.h), so a
// test fast-forwards 60 s for the first report and 300 s between companion
// checks.
//
// Shutdown: the destructor ends every wait for a UI-thread answer before it
// joins the thread (the UI thread cannot answer while it joins), so a report
// that is waiting for the extension data gives up with "no data" and the join
// returns.
#ifndef ZELK_AUTO_UPDATE_THREAD_H_
#define ZELK_AUTO_UPDATE_THREAD_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "components/prefs/pref_change_registrar.h"

namespace base {
class SingleThreadTaskRunner;
}  // namespace base

class FromBrowser;
struct zelk_ipc_client;

namespace zelk {

// Encodes `message` and hands it to `client` as a zero-terminated text; the
// result of the send is not looked at. Any thread (the client serialises its
// sends).
void SendFromBrowser(zelk_ipc_client* client, const FromBrowser& message);

}  // namespace zelk

class AutoUpdateThread : public base::Thread {
 public:
  static constexpr char kThreadName[] = "ZelkControlThread";
  static constexpr base::TimeDelta kUpgradeInfoInterval = base::Seconds(60);
  static constexpr base::TimeDelta kBrowserControlWatchdogInterval =
      base::Seconds(300);
  static constexpr char kHelloText[] = "hello";
  static constexpr char kBrowserControlFileName[] = "browser-control";
  // The platform version a pending update is compared with.
  static constexpr char kPlatformVersion[] = "148.0.7778.0";

  AutoUpdateThread();
  AutoUpdateThread(const AutoUpdateThread&) = delete;
  AutoUpdateThread& operator=(const AutoUpdateThread&) = delete;
  ~AutoUpdateThread() override;

  // Control thread, posted once by the browser's start-up.
  void Initialize();
  void StartWatchdog();
  void EnsureBrowserControlRunning();
  void SendUpgradeInfoIfExists();

  // The client's broadcast callback (a zelk_ipc_text_callback); runs on the
  // client's receiver thread. `user_data` is the AutoUpdateThread.
  static void OnBroadcastMessage(const char* text, void* user_data);

  // Any thread: posts `task` to the UI thread.
  void PostToUIThread(base::OnceClosure task);

  // The update notice, UI thread.
  void SetUpdatePrefs(const std::string& version);
  void ShowUpdateBubble();
  void OnUpdateBubbleClosed();
  void CheckPendingUpdateVersion();
  void ObserveConfirmUpdatePref();
  void OnConfirmUpdatePrefChanged();
  // Control thread.
  void SendUpgradeConfirmation(bool confirmed);

  // The shell's view of the thread, read on the control thread (the timers and
  // the client belong to it).
  struct StateForTesting {
    bool client_present = false;
    bool report_timer_running = false;
    bool watchdog_timer_running = false;
  };
  StateForTesting GetStateOnControlThreadForTesting() const;
  // UI thread.
  bool update_bubble_showing_for_testing() const {
    return update_bubble_showing_;
  }

  // The browser's control thread while it exists (UI thread).
  static AutoUpdateThread* GetInstanceForTesting();
  // How many announcements SetUpdatePrefs has taken so far in this process.
  static int GetAnnouncementCountForTesting();

  // The control thread's client connects to `server_name` instead of the
  // library's default; empty restores the default. Set before Initialize runs.
  static void SetServerNameForTesting(const std::string& server_name);
  // Replaces the library's final clean-up (zelk_ipc_cleanup), so a test process
  // can create clients after a control thread has gone; null restores it.
  static void SetIpcCleanupForTesting(void (*cleanup)());

 protected:
  // base::Thread:
  void CleanUp() override;

 private:
  scoped_refptr<base::SingleThreadTaskRunner> ui_task_runner_;
  base::RepeatingTimer watchdog_timer_;
  base::RepeatingTimer upgrade_info_timer_;
  zelk_ipc_client* ipc_client_ = nullptr;
  PrefChangeRegistrar pref_change_registrar_;
  bool update_bubble_showing_ = false;
  base::WeakPtrFactory<AutoUpdateThread> weak_ptr_factory_{this};
};

#endif  // ZELK_AUTO_UPDATE_THREAD_H_
