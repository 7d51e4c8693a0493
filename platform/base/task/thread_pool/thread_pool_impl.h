// Internal to base: the thread pool behind ThreadPoolInstance and
// base::ThreadPool. Each sequenced runner is one task queue; a parallel post
// gets a queue of its own. Ready sequences wait in one list per priority
// (USER_BLOCKING first) and a worker runs one task of a sequence at a time, so
// a sequence's tasks never overlap and keep their order.
#ifndef BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
#define BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/common/task_queue.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base::internal {

class PooledSequencedTaskRunner;

// The pool's scheduling state. Reference-counted so runners that outlive the
// pool still find it (joined, refusing tasks).
class ThreadPoolCore : public RefCountedThreadSafe<ThreadPoolCore> {
 public:
  explicit ThreadPoolCore(std::string_view name);

  void Start(size_t num_workers);
  // Whether a task of |behavior| may be posted now.
  bool CanPost(TaskShutdownBehavior behavior, bool delayed);
  void EnqueueSequence(scoped_refptr<PooledSequencedTaskRunner> sequence);
  void Shutdown();
  void Flush();
  void Join();

 private:
  friend class RefCountedThreadSafe<ThreadPoolCore>;
  enum class State { kRunning, kShuttingDown, kShutDown, kJoined };

  ~ThreadPoolCore();

  bool HasReadyLocked() const;
  scoped_refptr<PooledSequencedTaskRunner> PopReadyLocked();
  void PushReadyLocked(scoped_refptr<PooledSequencedTaskRunner> sequence);
  void WorkerMain(size_t index);

  const std::string name_;
  std::mutex mutex_;
  std::condition_variable work_cv_;
  std::condition_variable idle_cv_;
  std::deque<scoped_refptr<PooledSequencedTaskRunner>>
      ready_[3];  // by TaskPriority
  State state_ = State::kRunning;
  bool join_requested_ = false;
  int running_tasks_ = 0;
  // Running tasks that Shutdown() waits for (all but CONTINUE_ON_SHUTDOWN).
  int running_blocking_tasks_ = 0;
  std::vector<std::thread> workers_;
};

class PooledSequencedTaskRunner final : public SequencedTaskRunner,
                                        public TaskQueue::Delegate {
 public:
  // |is_sequenced| is false for the one-task queues of parallel posts: their
  // tasks get no current default SequencedTaskRunner, as in the platform.
  PooledSequencedTaskRunner(const TaskTraits& traits,
                            scoped_refptr<ThreadPoolCore> core,
                            bool is_sequenced);

  // SequencedTaskRunner:
  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override;
  bool RunsTasksInCurrentSequence() const override;

  // TaskQueue::Delegate:
  void OnTaskQueueReady() override;

  TaskQueue& queue() { return queue_; }
  const TaskTraits& traits() const { return traits_; }
  bool is_sequenced() const { return is_sequenced_; }

 private:
  friend class ThreadPoolCore;
  ~PooledSequencedTaskRunner() override;

  const TaskTraits traits_;
  const scoped_refptr<ThreadPoolCore> core_;
  const bool is_sequenced_;
  TaskQueue queue_;
  // In a ready list or running on a worker; guarded by the core's mutex.
  bool scheduled_ = false;
};

class ThreadPoolImpl : public ThreadPoolInstance {
 public:
  explicit ThreadPoolImpl(std::string_view name);
  ~ThreadPoolImpl() override;

  // ThreadPoolInstance:
  void Start(const InitParams& init_params) override;
  void Shutdown() override;
  void FlushForTesting() override;
  void JoinForTesting() override;

  bool PostDelayedTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task,
                       TimeDelta delay);
  scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits);

 private:
  const scoped_refptr<ThreadPoolCore> core_;
  bool started_ = false;
  bool joined_ = false;
};

}  // namespace base::internal

#endif  // BASE_TASK_THREAD_POOL_THREAD_POOL_IMPL_H_
