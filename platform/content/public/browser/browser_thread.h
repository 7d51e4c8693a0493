// Mirrors the platform's content::BrowserThread: the named browser threads (UI,
// IO), the check that code runs on one of them, and their task runners. A
// thread exists once the browser's start-up (or a BrowserTaskEnvironment) has
// registered it (content/browser/browser_thread_impl.h); before that its task
// runner is null and CurrentlyOn() is false. Left out: the deprecated static
// PostTask forms, thread names and the deletion helpers (DeleteOnUIThread...).
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_

#include <string>

#include "base/check.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_task_traits.h"

namespace content {

class BrowserThread {
 public:
  enum ID {
    // The thread that runs the browser's main loop: UI, profiles, preferences,
    // keyed services.
    UI,
    // The thread that serves the browser's network and IPC work.
    IO,
    ID_COUNT
  };

  // True when the calling thread is the registered thread `identifier`.
  static bool CurrentlyOn(ID identifier);
  static bool IsThreadInitialized(ID identifier);
  static std::string GetCurrentlyOnErrorMessage(ID expected);

 protected:
  // Only the registration (BrowserThreadImpl) is an object.
  BrowserThread() = default;
};

// The task runners of the browser threads; null while the thread is not
// registered.
scoped_refptr<base::SingleThreadTaskRunner> GetUIThreadTaskRunner(
    const BrowserTaskTraits& traits = {});
scoped_refptr<base::SingleThreadTaskRunner> GetIOThreadTaskRunner(
    const BrowserTaskTraits& traits = {});

}  // namespace content

#define DCHECK_CURRENTLY_ON(thread_identifier)                     \
  DCHECK(::content::BrowserThread::CurrentlyOn(thread_identifier)) \
      << ::content::BrowserThread::GetCurrentlyOnErrorMessage(     \
             thread_identifier)

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_THREAD_H_
