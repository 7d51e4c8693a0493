// Mirrors the platform's content::BrowserMainParts: the embedder's steps of the
// browser process's start-up and shutdown, which BrowserMainLoop calls in this
// order on the UI thread (the process's main thread):
//   PreEarlyInitialization  before anything else of the browser
//   PreCreateThreads        the UI thread's loop exists, the thread pool does
//                           not run yet
//   PostCreateThreads       the thread pool runs
//   PreMainMessageLoopRun   last step before the main message loop
//   (main message loop, or the ui_task of the MainFunctionParams)
//   PostMainMessageLoopRun  first step of the shutdown; the threads still run
//   PostDestroyThreads      the thread pool has shut down
// and destroys the parts last. A step that returns a result other than
// RESULT_CODE_NORMAL_EXIT ends the start-up: the main message loop does not
// run and the shutdown steps follow. Left out: the tool-kit,
// early-initialisation and main-message-loop-start steps the stand-in has no
// use for.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_

namespace content {

// The browser's exit codes used here.
inline constexpr int RESULT_CODE_NORMAL_EXIT = 0;
inline constexpr int RESULT_CODE_KILLED = 1;

class BrowserMainParts {
 public:
  BrowserMainParts() = default;
  BrowserMainParts(const BrowserMainParts&) = delete;
  BrowserMainParts& operator=(const BrowserMainParts&) = delete;
  virtual ~BrowserMainParts() = default;

  virtual int PreEarlyInitialization();
  virtual int PreCreateThreads();
  virtual void PostCreateThreads() {}
  virtual int PreMainMessageLoopRun();
  virtual void PostMainMessageLoopRun() {}
  virtual void PostDestroyThreads() {}
};

inline int BrowserMainParts::PreEarlyInitialization() {
  return RESULT_CODE_NORMAL_EXIT;
}
inline int BrowserMainParts::PreCreateThreads() {
  return RESULT_CODE_NORMAL_EXIT;
}
inline int BrowserMainParts::PreMainMessageLoopRun() {
  return RESULT_CODE_NORMAL_EXIT;
}

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_MAIN_PARTS_H_
