// Runs the browser until nothing is left to do now: the UI thread and the
// thread pool alternate until a pass finds both idle. Delayed tasks that are
// not due yet (timers) are not waited for. The shell drives the browser the
// way the platform's browser tests do (content::RunAllTasksUntilIdle), so it
// uses the thread pool's flush that those tests use.
#ifndef SHELL_BROWSER_IDLE_H_
#define SHELL_BROWSER_IDLE_H_

namespace zelk::shell {

// UI thread, outside any other RunLoop of the session.
void RunBrowserUntilIdle();

}  // namespace zelk::shell

#endif  // SHELL_BROWSER_IDLE_H_
