/*
 * Manages the global browser process of unit tests, from creation to deletion. The constructor
 * installs the extensions client and the destructor removes it, ends the profiles and clears the
 * global, so nothing else has to reset g_browser_process. The local state is borrowed from the
 * test, while the profile manager is owned.
 */
#include "chrome/test/base/testing_browser_process.h"

#include <utility>

#include "base/check.h"
#include "chrome/browser/extensions/chrome_extensions_browser_client.h"
#include "chrome/browser/profiles/profile_manager.h"

// static
void TestingBrowserProcess::CreateInstance() {
  CHECK(!g_browser_process) << "A browser process already exists";
  g_browser_process = new TestingBrowserProcess();
}

// static
void TestingBrowserProcess::DeleteInstance() {
  BrowserProcess* browser_process = g_browser_process;
  // The destructor clears the global itself, after the profiles have ended; clearing it here first
  // would hide it from them. With no instance this does nothing.
  delete static_cast<TestingBrowserProcess*>(browser_process);
}

// static
TestingBrowserProcess* TestingBrowserProcess::GetGlobal() {
  // The cast is unchecked, so it is valid only when the global came from CreateInstance() or is
  // null.
  return static_cast<TestingBrowserProcess*>(g_browser_process);
}

TestingBrowserProcess::TestingBrowserProcess()
    : extensions_browser_client_(
          std::make_unique<extensions::ChromeExtensionsBrowserClient>()) {
  extensions::ExtensionsBrowserClient::Set(extensions_browser_client_.get());
}

TestingBrowserProcess::~TestingBrowserProcess() {
  // Profiles may read the global while they end.
  profile_manager_.reset();
  extensions::ExtensionsBrowserClient::Set(nullptr);
  g_browser_process = nullptr;
}

void TestingBrowserProcess::SetLocalState(PrefService* local_state) {
  local_state_ = local_state;
}

void TestingBrowserProcess::SetProfileManager(
    std::unique_ptr<ProfileManager> profile_manager) {
  // The old manager's profiles end while the global still answers.
  profile_manager_.reset();
  // Move assignment alone would store the new manager before destroying the old one, whose ending
  // profiles would then find the wrong manager.
  profile_manager_ = std::move(profile_manager);
}

void TestingBrowserProcess::SetShuttingDown(bool is_shutting_down) {
  is_shutting_down_ = is_shutting_down;
}

PrefService* TestingBrowserProcess::local_state() {
  return local_state_;
}

ProfileManager* TestingBrowserProcess::profile_manager() {
  return profile_manager_.get();
}

bool TestingBrowserProcess::IsShuttingDown() {
  return is_shutting_down_;
}
