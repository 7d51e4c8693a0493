// Mirrors the platform's ScopedTestingLocalState: a TestingPrefServiceSimple
// with the browser's local-state preferences registered
// (chrome::RegisterLocalState), given to a TestingBrowserProcess as its local
// state for the object's life.
#ifndef CHROME_TEST_BASE_SCOPED_TESTING_LOCAL_STATE_H_
#define CHROME_TEST_BASE_SCOPED_TESTING_LOCAL_STATE_H_

#include "components/prefs/testing_pref_service.h"

class TestingBrowserProcess;

class ScopedTestingLocalState {
 public:
  explicit ScopedTestingLocalState(TestingBrowserProcess* browser_process);
  ScopedTestingLocalState(const ScopedTestingLocalState&) = delete;
  ScopedTestingLocalState& operator=(const ScopedTestingLocalState&) = delete;
  ~ScopedTestingLocalState();

  TestingPrefServiceSimple* Get() { return &local_state_; }

 private:
  TestingBrowserProcess* const browser_process_;
  TestingPrefServiceSimple local_state_;
};

#endif  // CHROME_TEST_BASE_SCOPED_TESTING_LOCAL_STATE_H_
