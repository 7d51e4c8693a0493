#include "shell/browser_idle.h"

#include "base/check.h"
#include "base/run_loop.h"
#include "base/task/common/thread_task_loop.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace zelk::shell {

void RunBrowserUntilIdle() {
  base::internal::ThreadTaskLoop* ui_loop =
      base::internal::ThreadTaskLoop::GetCurrent();
  CHECK(ui_loop);
  base::ThreadPoolInstance* pool = base::ThreadPoolInstance::Get();
  for (;;) {
    base::RunLoop().RunUntilIdle();
    // A pool task that answers the UI thread posts before it ends, so after
    // the flush every such answer is queued on the UI thread.
    if (pool) {
      pool->FlushForTesting();
    }
    if (!ui_loop->queue().HasReadyTask()) {
      return;
    }
  }
}

}  // namespace zelk::shell
