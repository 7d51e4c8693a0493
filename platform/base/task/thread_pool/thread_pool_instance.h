// Mirrors the platform's base::ThreadPoolInstance: the process's pool of worker
// threads behind base::ThreadPool. Create/Set/Get manage the process-wide
// instance; Start() starts the workers. Shutdown() makes the pool refuse new
// tasks (except BLOCK_SHUTDOWN ones while it runs), skips every task that has
// not started (delayed ones included) unless it is BLOCK_SHUTDOWN, runs the
// queued BLOCK_SHUTDOWN tasks, and waits for them and for running
// SKIP_ON_SHUTDOWN and BLOCK_SHUTDOWN tasks (not for CONTINUE_ON_SHUTDOWN
// ones). JoinForTesting() then joins the workers. Leaves out the background
// worker group, fences and the pool's histograms.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_

#include <cstddef>
#include <memory>
#include <string_view>

namespace base {

class ThreadPoolInstance {
 public:
  struct InitParams {
    explicit InitParams(size_t max_num_foreground_threads);

    size_t max_num_foreground_threads;
  };

  ThreadPoolInstance(const ThreadPoolInstance&) = delete;
  ThreadPoolInstance& operator=(const ThreadPoolInstance&) = delete;
  virtual ~ThreadPoolInstance();

  // Creates the process's instance and starts it with a worker count suited to
  // the machine.
  static void CreateAndStartWithDefaultParams(std::string_view name);
  // Creates the process's instance without starting it (tasks posted meanwhile
  // wait for Start()).
  static void Create(std::string_view name);
  // Replaces the process's instance (null to remove it). The old one must be
  // joined first.
  static void Set(std::unique_ptr<ThreadPoolInstance> thread_pool);
  // The process's instance, or null.
  static ThreadPoolInstance* Get();

  virtual void Start(const InitParams& init_params) = 0;
  void StartWithDefaultParams();

  virtual void Shutdown() = 0;
  // Waits until no task is queued or running (delayed tasks not yet due are not
  // waited for).
  virtual void FlushForTesting() = 0;
  // Joins the workers; running tasks finish first, queued ones are destroyed.
  // Once only.
  virtual void JoinForTesting() = 0;

 protected:
  ThreadPoolInstance();
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_INSTANCE_H_
