// Mirrors the platform's content::BrowserThreadImpl: the registration that
// makes a running thread one of the named browser threads. The browser's
// start-up registers its main thread as BrowserThread::UI (and its IO thread as
// BrowserThread::IO) for as long as the object lives; BrowserTaskEnvironment
// does the same for a test's main thread. One registration per identifier at a
// time. Left out: the platform's thread objects and start-up phases behind the
// registration.
#ifndef CONTENT_BROWSER_BROWSER_THREAD_IMPL_H_
#define CONTENT_BROWSER_BROWSER_THREAD_IMPL_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "content/public/browser/browser_thread.h"

namespace content {

class BrowserThreadImpl : public BrowserThread {
 public:
  // `task_runner` runs the tasks of the thread `identifier` (for UI, the main
  // loop's runner).
  BrowserThreadImpl(BrowserThread::ID identifier,
                    scoped_refptr<base::SingleThreadTaskRunner> task_runner);
  BrowserThreadImpl(const BrowserThreadImpl&) = delete;
  BrowserThreadImpl& operator=(const BrowserThreadImpl&) = delete;
  ~BrowserThreadImpl();

 private:
  const ID identifier_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_BROWSER_THREAD_IMPL_H_
