/*
 * Runs the browser's side of the link to the companion process on a thread of its own. Initialize
 * creates and connects one client, queues the UI-side set-up and starts two repeating timers, one
 * reporting the account and one relaunching the companion. Announcements arrive on the client's
 * receiver thread and are posted to the UI thread, where they become preferences and a bubble; a
 * confirmation travels the other way, from a preference change to a send on the control thread.
 * The client pointer is shared by these paths, so the destructor joins the thread before it
 * destroys the client.
 */
#include "zelk/auto_update_thread.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/process/process_iterator.h"
#include "base/task/single_thread_task_runner.h"
#include "base/values.h"
#include "base/version.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/toolbar/app_menu_button.h"
#include "chrome/browser/ui/views/toolbar/toolbar_button_provider.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_thread.h"
#include "zelk/configuration_manager.h"
#include "zelk/control_protocol.h"
#include "zelk/pref_names.h"
#include "zelk/ui_thread_wait.h"
#include "zelk/update_bubble_delegate.h"
#include "zelk/version.h"
#include "zelk_ipc.h"

namespace zelk {

void SendFromBrowser(zelk_ipc_client* client, const FromBrowser& message) {
  // A failed encoding sends the empty text.
  const std::string bytes = EncodeForControlChannel(message);
  // The pointer comes from the named local, which keeps the encoded text alive until the send has
  // returned.
  zelk_ipc_client_send(client, bytes.c_str());
}

}  // namespace zelk

namespace {

// Test seams, set before the thread starts and read on the control thread.
std::string& ServerNameForTesting() {
  // Built on first use and not destroyed at exit, so the reference handed out stays valid for the
  // rest of the process. Empty means the library's default server.
  static base::NoDestructor<std::string> name;
  return *name;
}
// Null selects the library's own clean-up in the destructor.
std::atomic<void (*)()> g_ipc_cleanup_for_testing{nullptr};
// Not an owner: it is set by the constructor and reset by the destructor, both on the UI thread.
AutoUpdateThread* g_instance = nullptr;
std::atomic<int> g_announcement_count{0};

// Null when there is no browser process object, so callers test the result before they touch a
// preference.
PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

// The value of an extension-data entry when it is a non-empty text.
const std::string* NonEmptyText(const base::Value::Dict& data,
                                const char* key) {
  // FindString gives null both for a missing key and for a value of another type, so the number 7
  // under "accountName" is treated like no entry. The returned pointer leads into `data` and is
  // valid only while that dictionary is unchanged.
  const std::string* text = data.FindString(key);
  return text && !text->empty() ? text : nullptr;
}

}  // namespace

// Only names the thread. The caller still has to call Start and then post Initialize to it.
AutoUpdateThread::AutoUpdateThread() : base::Thread(kThreadName) {
  g_instance = this;
}

// Runs on the UI thread, and the order matters: waits are ended, the thread is joined, the client
// is destroyed, and only then are the weak references and the UI task runner dropped. Up to the
// join, a timer task or a confirmation may still be using the client.
AutoUpdateThread::~AutoUpdateThread() {
  // A later instance may have taken the slot; its entry must survive the end of this one.
  if (g_instance == this) {
    g_instance = nullptr;
  }
  // The UI thread cannot answer a wait while it joins: a report waiting for
  // the extension data must give up first.
  zelk::EndUiThreadWaitsForShutdown();
  // CleanUp stops the timers on the control thread as its loop ends.
  Stop();
  if (ipc_client_) {
    zelk_ipc_client_destroy(ipc_client_);
    ipc_client_ = nullptr;
  }
  if (auto* cleanup = g_ipc_cleanup_for_testing.load()) {
    cleanup();
  } else {
    zelk_ipc_cleanup();
  }
  // Tasks already queued for the UI thread hold weak references and turn into no-ops from here on,
  // so a late announcement no longer reaches the preferences.
  weak_ptr_factory_.InvalidateWeakPtrs();
  pref_change_registrar_.RemoveAll();
  // Released after the client, because a broadcast on the receiver thread posts through this
  // runner.
  ui_task_runner_ = nullptr;
}

// Control thread, once. When no client can be created it returns early: neither timer starts, no
// preference is observed and the companion is not launched, which leaves the thread idle until it
// is destroyed.
void AutoUpdateThread::Initialize() {
  // First, so that a broadcast arriving right after the connect finds it.
  ui_task_runner_ = content::GetUIThreadTaskRunner({});

  const std::string& server_name = ServerNameForTesting();
  if (server_name.empty()) {
    ipc_client_ = zelk_ipc_client_create(nullptr);
  } else {
    // The config points into the static test string, which outlives this call.
    zelk_ipc_client_config config = {.server_name = server_name.c_str(),
                                     .message_timeout = 0};
    ipc_client_ = zelk_ipc_client_create(&config);
  }
  if (!ipc_client_) {
    LOG(ERROR) << "Failed to create IPC client";
    return;
  }
  // Before the connect, which installs the callbacks set at that moment.
  zelk_ipc_client_set_broadcast_callback(
      ipc_client_, &AutoUpdateThread::OnBroadcastMessage, this);
  // The only connect of the process: a companion that starts later is reached
  // through the socket's own reconnection.
  zelk_ipc_client_connect(ipc_client_, kHelloText);

  // Both tasks touch local state and so belong to the UI thread. They hold weak references because
  // this object may be gone by the time they run. The stored version is checked before the
  // observer is added.
  ui_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AutoUpdateThread::CheckPendingUpdateVersion,
                                weak_ptr_factory_.GetWeakPtr()));
  ui_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&AutoUpdateThread::ObserveConfirmUpdatePref,
                                weak_ptr_factory_.GetWeakPtr()));

  // A repeating timer first fires after a full interval, so the first report comes 60 seconds
  // after start. Unretained holds because the destructor joins this thread, and CleanUp stops the
  // timer, before the object's members go away.
  upgrade_info_timer_.Start(
      FROM_HERE, kUpgradeInfoInterval,
      base::BindRepeating(&AutoUpdateThread::SendUpgradeInfoIfExists,
                          base::Unretained(this)));
  StartWatchdog();
}

// The direct call covers the moment of the start, since the timer alone would wait one interval:
// checks fall at 0, 300 and 600 seconds. The interval is also written out in the log text, so a
// change to the constant has to be repeated there.
void AutoUpdateThread::StartWatchdog() {
  EnsureBrowserControlRunning();
  watchdog_timer_.Start(
      FROM_HERE, kBrowserControlWatchdogInterval,
      base::BindRepeating(&AutoUpdateThread::EnsureBrowserControlRunning,
                          base::Unretained(this)));
  LOG(ZELK) << "Browser control watchdog started (checking every 5 minutes)";
}

void AutoUpdateThread::EnsureBrowserControlRunning() {
  base::FilePath module_dir;
  if (!base::PathService::Get(base::DIR_MODULE, &module_dir)) {
    LOG(ERROR) << "Failed to get executable directory";
    return;
  }
  const base::FilePath companion = module_dir.Append(kBrowserControlFileName);

  // Asked before looking for the file: a companion that is already running is enough, even if none
  // lies beside the browser's module.
  if (base::GetProcessCount(kBrowserControlFileName, nullptr) > 0) {
    LOG(ZELK) << "browser_control process is already running for current user";
    return;
  }
  if (!base::PathExists(companion)) {
    LOG(ERROR) << "browser_control executable not found at: "
               << companion.value();
    return;
  }
  // No handle is kept: the companion runs on its own.
  base::Process process = base::LaunchProcess(
      std::vector<std::string>{companion.value()}, base::LaunchOptions());
  // A valid process only says that the launch worked. If the companion exits right away, the next
  // check finds no process and launches it again.
  if (process.IsValid()) {
    LOG(ZELK) << "Successfully launched browser_control process";
  } else {
    LOG(ERROR) << "Failed to launch browser_control process";
  }
}

// Account and user are required and the service address is optional. Any early return simply skips
// this round, because the timer calls again after the next interval.
void AutoUpdateThread::SendUpgradeInfoIfExists() {
  if (!ipc_client_) {
    LOG(WARNING)
        << "AutoUpdateThread::SendUpgradeInfoIfExists - IPC client not "
           "available";
    return;
  }
  // Blocks until the UI thread answers, or shutdown ends the wait (nothing).
  std::optional<base::Value::Dict> data =
      zelk::ConfigurationManager::get_extension_data();
  if (!data) {
    LOG(WARNING) << "AutoUpdateThread::SendUpgradeInfoIfExists - No extension "
                    "data available, will retry later";
    return;
  }
  // This and the following pointers lead into `data`, which must therefore stay alive and
  // unchanged until the message has been filled.
  const std::string* account_name = NonEmptyText(*data, "accountName");
  if (!account_name) {
    LOG(ERROR) << "AutoUpdateThread::SendUpgradeInfoIfExists - No accountName "
                  "found in extension data";
    return;
  }
  const std::string* username = NonEmptyText(*data, "username");
  if (!username) {
    LOG(ERROR) << "AutoUpdateThread::SendUpgradeInfoIfExists - No username "
                  "found in extension data";
    return;
  }

  FromBrowser message;
  ZelkBrowserInfo* info = message.mutable_browser_info();
  info->set_account_name(*account_name);
  info->set_user(*username);
  info->set_version(zelk::kZelkProductVersion);
  // Without a usable address the field is left unset and does not appear in the encoded message,
  // instead of being sent as an empty text.
  if (const std::string* url = NonEmptyText(*data, "clientUpgradeServiceUrl")) {
    info->set_client_upgrade_regional_url(*url);
  }
  zelk::SendFromBrowser(ipc_client_, message);
  LOG(ZELK) << "AutoUpdateThread::SendUpgradeInfoIfExists - Sent account info "
               "for: "
            << *account_name;
}

// static
void AutoUpdateThread::OnBroadcastMessage(const char* text, void* user_data) {
  // Receiver thread. Nothing of the object's UI state may be touched here, so the work is bound to
  // weak references and posted.
  auto* self = static_cast<AutoUpdateThread*>(user_data);
  ToBrowser message;
  if (!zelk::DecodeFromControlChannel(text, &message)) {
    LOG(ERROR) << "Failed to parse protobuf message from IPC";
    LOG(ERROR) << "Failed to deserialize broadcast message";
    return;
  }
  switch (message.body_case()) {
    case ToBrowser::kUpgradeAvailable: {
      const std::string& version = message.upgrade_available().version();
      LOG(ZELK) << "Update available, version: " << version;
      // Binding copies the version, which otherwise would die with `message` at the end of this
      // call.
      self->PostToUIThread(base::BindOnce(&AutoUpdateThread::SetUpdatePrefs,
                                          self->weak_ptr_factory_.GetWeakPtr(),
                                          version));
      // A second task behind the first: the UI thread runs them in posting order, so the
      // preferences are stored before the bubble is tried, and they stay stored when no bubble can
      // be shown.
      self->PostToUIThread(
          base::BindOnce(&AutoUpdateThread::ShowUpdateBubble,
                         self->weak_ptr_factory_.GetWeakPtr()));
      return;
    }
    case ToBrowser::BODY_NOT_SET:
      LOG(ERROR) << "Got wrong body from browser control protobuf message. "
                 << "Message contents: " << message.ShortDebugString();
      return;
    default:
      LOG(ERROR) << "Sanity - Unknown body type from browser control protobuf "
                    "message. "
                 << "Message contents: " << message.ShortDebugString();
      return;
  }
}

void AutoUpdateThread::PostToUIThread(base::OnceClosure task) {
  ui_task_runner_->PostTask(FROM_HERE, std::move(task));
}

void AutoUpdateThread::SetUpdatePrefs(const std::string& version) {
  // Counted before the local state test, so an announcement that cannot be stored is counted too.
  ++g_announcement_count;
  PrefService* local_state = LocalState();
  if (!local_state) {
    LOG(ERROR) << "Local state not available to update prefs";
    return;
  }
  // The version first: observers of the flag read it when they are told.
  local_state->SetString(zelk::prefs::kUpdateVersion, version);
  local_state->SetBoolean(zelk::prefs::kUpdateAvailable, true);
  LOG(ZELK) << "Update prefs updated: available=true, version=" << version;
}

// Walks from the last active window to its app menu button, the bubble's anchor. A missing link
// ends the attempt with an error and leaves the flag false, so a later announcement can try again.
void AutoUpdateThread::ShowUpdateBubble() {
  if (update_bubble_showing_) {
    LOG(ZELK) << "Update bubble is already showing, skipping duplicate display";
    return;
  }
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  if (!browser) {
    LOG(ERROR) << "Cannot show update bubble: no active browser window";
    return;
  }
  BrowserView* browser_view = BrowserView::GetBrowserViewForBrowser(browser);
  if (!browser_view) {
    LOG(ERROR) << "Cannot show update bubble: BrowserView is null";
    return;
  }
  ToolbarButtonProvider* provider = browser_view->toolbar_button_provider();
  if (!provider) {
    LOG(ERROR) << "Cannot show update bubble: toolbar_button_provider is null";
    return;
  }
  AppMenuButton* app_menu_button = provider->GetAppMenuButton();
  if (!app_menu_button) {
    LOG(ERROR) << "Cannot show update bubble: app menu button is null";
    return;
  }
  // Set before Show, so that a close reported from within that call would not be overwritten.
  update_bubble_showing_ = true;
  UpdateBubbleDelegate::Show(
      ipc_client_,
      base::BindOnce(&AutoUpdateThread::OnUpdateBubbleClosed,
                     weak_ptr_factory_.GetWeakPtr()),
      app_menu_button);
}

void AutoUpdateThread::OnUpdateBubbleClosed() {
  update_bubble_showing_ = false;
  LOG(ZELK) << "Update bubble closed, ready to show new notifications";
}

// Drops a stored announcement once the running platform has reached it. A newer version is kept,
// and so is one that cannot be parsed.
void AutoUpdateThread::CheckPendingUpdateVersion() {
  PrefService* local_state = LocalState();
  if (!local_state) {
    return;
  }
  const std::string& stored =
      local_state->GetString(zelk::prefs::kUpdateVersion);
  if (!local_state->GetBoolean(zelk::prefs::kUpdateAvailable) ||
      stored.empty()) {
    return;
  }
  // Both versions are parsed into objects of their own before anything is cleared, since `stored`
  // refers to text held by the preference store.
  const base::Version running(kPlatformVersion);
  const base::Version update(stored);
  if (!running.IsValid() || !update.IsValid()) {
    LOG(ERROR) << "Invalid version format - current: " << running.GetString()
               << ", update: " << update.GetString();
    return;
  }
  // Missing components count as zero: "148.0.7778" equals the running "148.0.7778.0" and is
  // cleared, while "148.0.7778.0.1" is newer and stays.
  if (running.CompareTo(update) >= 0) {
    LOG(ZELK) << "Current version " << running.GetString()
              << " is >= update version " << update.GetString()
              << ", clearing update prefs";
    // The flag goes first, the reverse of SetUpdatePrefs, so observers do not see it true beside
    // an empty version.
    local_state->SetBoolean(zelk::prefs::kUpdateAvailable, false);
    local_state->SetString(zelk::prefs::kUpdateVersion, std::string());
  }
}

void AutoUpdateThread::ObserveConfirmUpdatePref() {
  PrefService* local_state = LocalState();
  if (!local_state) {
    LOG(ERROR) << "Local state not available for pref observer";
    return;
  }
  // The registrar reports changes from now on. A request that was already true in local state does
  // not trigger the callback by itself.
  pref_change_registrar_.Init(local_state);
  pref_change_registrar_.Add(
      zelk::prefs::kConfirmUpdate,
      base::BindRepeating(&AutoUpdateThread::OnConfirmUpdatePrefChanged,
                          weak_ptr_factory_.GetWeakPtr()));
  LOG(ZELK) << "Set up confirm_update pref observer";
}

void AutoUpdateThread::OnConfirmUpdatePrefChanged() {
  PrefService* local_state = LocalState();
  if (!local_state || !local_state->GetBoolean(zelk::prefs::kConfirmUpdate)) {
    return;
  }
  LOG(ZELK) << "Confirm update pref changed to true, triggering update";
  // Reaches this observer again at once, which then finds false.
  local_state->SetBoolean(zelk::prefs::kConfirmUpdate, false);
  // Null when the thread is not running. The send is posted because the client is used for sending
  // on the control thread; Unretained holds since the destructor joins that thread first.
  if (scoped_refptr<base::SingleThreadTaskRunner> runner = task_runner()) {
    runner->PostTask(FROM_HERE,
                     base::BindOnce(&AutoUpdateThread::SendUpgradeConfirmation,
                                    base::Unretained(this), true));
  }
}

void AutoUpdateThread::SendUpgradeConfirmation(bool confirmed) {
  if (!ipc_client_) {
    LOG(ERROR) << "IPC client not available to send upgrade confirmation";
    return;
  }
  FromBrowser message;
  message.mutable_upgrade_confirmation()->set_confirmed(confirmed);
  zelk::SendFromBrowser(ipc_client_, message);
  LOG(ZELK) << "Sent upgrade confirmation: " << (confirmed ? "true" : "false");
}

// Called by base::Thread on the control thread as its loop ends. Stop has to be called from this
// class's destructor, while this override can still be reached.
void AutoUpdateThread::CleanUp() {
  // Started on this thread, so stopped here.
  watchdog_timer_.Stop();
  upgrade_info_timer_.Stop();
}

AutoUpdateThread::StateForTesting
AutoUpdateThread::GetStateOnControlThreadForTesting() const {
  // Reads the timers without a lock, so it must run on the thread that starts and stops them.
  return {.client_present = ipc_client_ != nullptr,
          .report_timer_running = upgrade_info_timer_.IsRunning(),
          .watchdog_timer_running = watchdog_timer_.IsRunning()};
}

// static
AutoUpdateThread* AutoUpdateThread::GetInstanceForTesting() {
  return g_instance;
}

// static
int AutoUpdateThread::GetAnnouncementCountForTesting() {
  return g_announcement_count.load();
}

// static
void AutoUpdateThread::SetServerNameForTesting(const std::string& server_name) {
  ServerNameForTesting() = server_name;
}

// static
void AutoUpdateThread::SetIpcCleanupForTesting(void (*cleanup)()) {
  g_ipc_cleanup_for_testing = cleanup;
}
