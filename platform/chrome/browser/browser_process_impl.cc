/*
 * Creates the browser-wide objects on first use and takes them down in a fixed order. One flag,
 * set when shutdown begins, stops both accessors from creating anything further. Shutdown can be
 * started explicitly or left to the destructor, which runs the same steps.
 */
#include "chrome/browser/browser_process_impl.h"

#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/prefs/chrome_pref_service_factory.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "zelk/ui_thread_wait.h"

namespace {

constexpr char kLocalStateFilename[] = "Local State";

}  // namespace

BrowserProcessImpl::BrowserProcessImpl(const base::FilePath& user_data_dir)
    : user_data_dir_(user_data_dir) {
  CHECK(!g_browser_process) << "Only one BrowserProcess at a time";
  g_browser_process = this;
  extensions_browser_client_ =
      std::make_unique<extensions::ChromeExtensionsBrowserClient>();
  // The client is registered as a raw pointer; ownership stays with this object.
  extensions::ExtensionsBrowserClient::Set(extensions_browser_client_.get());
}

BrowserProcessImpl::~BrowserProcessImpl() {
  // Does nothing if shutdown has already run.
  StartTearDown();
  local_state_.reset();
  // Unregistered before it is destroyed, so the global client never points to a dead object.
  extensions::ExtensionsBrowserClient::Set(nullptr);
  extensions_browser_client_.reset();
  g_browser_process = nullptr;
}

void BrowserProcessImpl::StartTearDown() {
  if (tearing_down_) {
    return;
  }
  // Set before anything is destroyed, so a call to an accessor during the steps below cannot bring
  // a new object to life.
  tearing_down_ = true;
  // Zelk: threads waiting for a UI-thread answer stop waiting, so the UI
  // thread can join them.
  zelk::EndUiThreadWaitsForShutdown();
  // Profiles end before local state, which their shutdown may still write.
  profile_manager_.reset();
  if (local_state_) {
    local_state_->CommitPendingWrite();
  }
}

PrefService* BrowserProcessImpl::local_state() {
  // Only creation is barred during shutdown; a local state that already exists is still returned,
  // so profiles can write to it as they end.
  if (!local_state_ && !tearing_down_) {
    // A failure is only logged, and local state is still created below.
    if (!base::CreateDirectory(user_data_dir_)) {
      LOG(ERROR) << "Cannot create the user data directory "
                 << user_data_dir_.value();
    }
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    chrome::RegisterLocalState(registry.get());
    local_state_ = chrome_prefs::CreateLocalState(
        user_data_dir_.Append(kLocalStateFilename),
        /*managed_prefs=*/nullptr, std::move(registry));
  }
  return local_state_.get();
}

ProfileManager* BrowserProcessImpl::profile_manager() {
  // After shutdown has begun this stays null, even if no manager was ever made.
  if (!profile_manager_ && !tearing_down_) {
    profile_manager_ = std::make_unique<ProfileManager>(user_data_dir_);
  }
  return profile_manager_.get();
}

bool BrowserProcessImpl::IsShuttingDown() {
  return tearing_down_;
}
