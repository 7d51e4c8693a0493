// Mirrors the platform's content::ContentMain: the main of every process of
// the browser. It sets up the command line, runs the delegate's start-up hooks
// and then the browser process's main (content/browser/browser_main_loop.h).
// A child process type ("--type=...") is refused: the stand-in has only the
// browser process. Left out: the content main runner's process-type dispatch,
// the sandbox and the zygote.
#ifndef CONTENT_PUBLIC_APP_CONTENT_MAIN_H_
#define CONTENT_PUBLIC_APP_CONTENT_MAIN_H_

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"

namespace content {

class ContentMainDelegate;

struct ContentMainParams {
  explicit ContentMainParams(ContentMainDelegate* delegate);
  ContentMainParams(ContentMainParams&&);
  ContentMainParams& operator=(ContentMainParams&&);
  ~ContentMainParams();

  raw_ptr<ContentMainDelegate> delegate;
  int argc = 0;
  const char** argv = nullptr;

  // Runs on the UI thread in place of the main message loop (see
  // content::MainFunctionParams::ui_task).
  base::OnceClosure ui_task;
};

// Returns the process's exit code.
int ContentMain(ContentMainParams params);

}  // namespace content

#endif  // CONTENT_PUBLIC_APP_CONTENT_MAIN_H_
