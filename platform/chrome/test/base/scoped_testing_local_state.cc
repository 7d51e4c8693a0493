/*
 * Registers the local-state preferences in a test store and lends that store to the browser
 * process until destruction.
 */
#include "chrome/test/base/scoped_testing_local_state.h"

#include "base/check.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/test/base/testing_browser_process.h"

ScopedTestingLocalState::ScopedTestingLocalState(
    TestingBrowserProcess* browser_process)
    : browser_process_(browser_process) {
  CHECK(browser_process_);
  chrome::RegisterLocalState(local_state_.registry());
  browser_process_->SetLocalState(&local_state_);
}

ScopedTestingLocalState::~ScopedTestingLocalState() {
  // The process holds only a borrowed pointer, so it is cleared before local_state_ is destroyed.
  browser_process_->SetLocalState(nullptr);
}
