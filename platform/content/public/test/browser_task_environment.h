// Mirrors the platform's content::BrowserTaskEnvironment: a
// base::test::TaskEnvironment whose main thread is registered as
// BrowserThread::UI for the environment's life, so GetUIThreadTaskRunner()
// posts to the test's main loop and DCHECK_CURRENTLY_ON(BrowserThread::UI)
// holds there. The traits (MOCK_TIME...) are those of
// base::test::TaskEnvironment. As in the platform's default, the IO thread is
// the main thread too. Left out: the real IO thread option.
#ifndef CONTENT_PUBLIC_TEST_BROWSER_TASK_ENVIRONMENT_H_
#define CONTENT_PUBLIC_TEST_BROWSER_TASK_ENVIRONMENT_H_

#include <memory>

#include "base/test/task_environment.h"
#include "content/browser/browser_thread_impl.h"

namespace content {

class BrowserTaskEnvironment : public base::test::TaskEnvironment {
 public:
  template <typename... Traits>
  explicit BrowserTaskEnvironment(Traits... traits)
      : base::test::TaskEnvironment(traits...) {
    RegisterBrowserThreads();
  }
  BrowserTaskEnvironment(const BrowserTaskEnvironment&) = delete;
  BrowserTaskEnvironment& operator=(const BrowserTaskEnvironment&) = delete;
  ~BrowserTaskEnvironment();

 private:
  void RegisterBrowserThreads();

  std::unique_ptr<BrowserThreadImpl> ui_thread_;
  std::unique_ptr<BrowserThreadImpl> io_thread_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_BROWSER_TASK_ENVIRONMENT_H_
