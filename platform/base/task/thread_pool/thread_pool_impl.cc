/*
 * Runs posted tasks on a fixed set of worker threads. A post first asks the core whether its state
 * admits the task, then enters the runner's queue, which reports through OnTaskQueueReady() so
 * that the core lists the sequence as ready. A worker takes a sequence out, handles one task and
 * puts the sequence back at the end of its list if more are ready. The core's mutex guards state,
 * lists and counters; work_cv_ wakes workers and idle_cv_ wakes callers waiting in Flush() or
 * Shutdown(). Join() has to empty workers_ before the core is destroyed.
 */
#include "base/task/thread_pool/thread_pool_impl.h"

#include <optional>
#include <utility>

#include "base/check.h"
#include "base/sequence_token.h"
#include "base/task/common/delayed_task_manager.h"
#include "base/threading/platform_thread.h"

namespace base::internal {

namespace {

// Relies on the enum values running from 0 to 2: BEST_EFFORT gives 0, USER_VISIBLE 1 and
// USER_BLOCKING 2, which fits ready_[3]. A further priority would need a larger array.
size_t PriorityIndex(TaskPriority priority) {
  return static_cast<size_t>(priority);
}

// Posts each task to a fresh one-task queue, so tasks run in parallel.
class PooledParallelTaskRunner final : public TaskRunner {
 public:
  PooledParallelTaskRunner(const TaskTraits& traits,
                           scoped_refptr<ThreadPoolCore> core)
      : traits_(traits), core_(std::move(core)) {}

  bool PostDelayedTask(const Location& from_here,
                       OnceClosure task,
                       TimeDelta delay) override {
    // The local reference ends with this call; a queued sequence is kept alive by the reference
    // that OnTaskQueueReady() hands to the core.
    auto runner = MakeRefCounted<PooledSequencedTaskRunner>(
        traits_, core_, /*is_sequenced=*/false);
    return runner->PostDelayedTask(from_here, std::move(task), delay);
  }

 private:
  ~PooledParallelTaskRunner() override = default;

  const TaskTraits traits_;
  const scoped_refptr<ThreadPoolCore> core_;
};

}  // namespace

ThreadPoolCore::ThreadPoolCore(std::string_view name) : name_(name) {}

ThreadPoolCore::~ThreadPoolCore() {
  // Workers use a raw pointer to this core, and destroying a joinable std::thread terminates the
  // process, so Join() has to come first.
  CHECK(workers_.empty())
      << "thread pool destroyed before its workers were joined";
}

void ThreadPoolCore::Start(size_t num_workers) {
  std::lock_guard<std::mutex> lock(mutex_);
  CHECK(workers_.empty()) << "thread pool started twice";
  // Start(0) still creates one worker, since otherwise nothing would drain the queues. New workers
  // block on the mutex until this loop has finished.
  for (size_t i = 0; i < std::max<size_t>(num_workers, 1); ++i) {
    workers_.emplace_back(&ThreadPoolCore::WorkerMain, this, i);
  }
}

// The answer can be out of date as soon as the lock is released, so later steps cope with a state
// change: the worker decides again whether to run the task, and EnqueueSequence() drops tasks
// after a join.
bool ThreadPoolCore::CanPost(TaskShutdownBehavior behavior, bool delayed) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (state_) {
    case State::kRunning:
      return true;
    case State::kShuttingDown:
      return behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN && !delayed;
    case State::kShutDown:
    case State::kJoined:
      return false;
  }
  return false;
}

void ThreadPoolCore::EnqueueSequence(
    scoped_refptr<PooledSequencedTaskRunner> sequence) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kJoined) {
      // A sequence that is listed or running is not listed twice, or two workers could run its
      // tasks at once. A post made during a run is picked up when the worker checks HasReadyTask()
      // afterwards.
      if (!sequence->scheduled_) {
        sequence->scheduled_ = true;
        PushReadyLocked(std::move(sequence));
        work_cv_.notify_one();
      }
      return;
    }
  }
  // No worker will ever run it.
  sequence->queue().DropAllTasks(/*reject_new=*/false);
}

void ThreadPoolCore::Shutdown() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (state_ != State::kRunning) {
      // A second caller waits for the shutdown in progress to finish; after a completed shutdown
      // or a join it returns at once.
      idle_cv_.wait(lock, [this] { return state_ != State::kShuttingDown; });
      return;
    }
    // The state changes before the sweep of delayed tasks, so CanPost() already refuses new
    // delayed ones while the sweep runs.
    state_ = State::kShuttingDown;
  }
  // Delayed tasks never run after shutdown has begun, whatever their shutdown
  // behaviour.
  DelayedTaskManager::Get().DropDelayedTasksOf(this);
  std::unique_lock<std::mutex> lock(mutex_);
  // Without workers nothing would empty the ready lists and the wait below would never end.
  CHECK(!workers_.empty() || !HasReadyLocked())
      << "shutting down a thread pool that never started";
  // Workers skip the queued tasks that may be skipped and run the
  // BLOCK_SHUTDOWN ones.
  idle_cv_.wait(lock, [this] {
    return !HasReadyLocked() && running_blocking_tasks_ == 0;
  });
  state_ = State::kShutDown;
  idle_cv_.notify_all();
}

void ThreadPoolCore::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Covers a pool not yet started, whose queued tasks would keep this waiting, and a joined one,
  // whose workers_ was swapped out.
  if (workers_.empty()) {
    return;
  }
  idle_cv_.wait(lock,
                [this] { return !HasReadyLocked() && running_tasks_ == 0; });
}

void ThreadPoolCore::Join() {
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    join_requested_ = true;
    // Joining happens on a local copy without the lock, because exiting workers need the mutex to
    // finish their last task and to see join_requested_.
    workers.swap(workers_);
    work_cv_.notify_all();
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  std::vector<scoped_refptr<PooledSequencedTaskRunner>> left;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = State::kJoined;
    // The core and its listed sequences hold references to each other; emptying the lists breaks
    // that cycle.
    for (auto& list : ready_) {
      for (auto& sequence : list) {
        sequence->scheduled_ = false;
        left.push_back(std::move(sequence));
      }
      list.clear();
    }
    idle_cv_.notify_all();
  }
  // Tasks are dropped outside the lock: destroying bound arguments may run code that posts again,
  // and CanPost() would then lock the same non-recursive mutex.
  for (auto& sequence : left) {
    sequence->queue().DropAllTasks(/*reject_new=*/false);
  }
  DelayedTaskManager::Get().DropDelayedTasksOf(this);
}

bool ThreadPoolCore::HasReadyLocked() const {
  for (const auto& list : ready_) {
    if (!list.empty()) {
      return true;
    }
  }
  return false;
}

scoped_refptr<PooledSequencedTaskRunner> ThreadPoolCore::PopReadyLocked() {
  // Counts 2, 1, 0, so USER_BLOCKING is looked at first. Testing before decrementing stops the
  // unsigned index from wrapping below zero.
  for (size_t i = std::size(ready_); i-- > 0;) {
    if (!ready_[i].empty()) {
      scoped_refptr<PooledSequencedTaskRunner> sequence =
          std::move(ready_[i].front());
      ready_[i].pop_front();
      return sequence;
    }
  }
  return nullptr;
}

void ThreadPoolCore::PushReadyLocked(
    scoped_refptr<PooledSequencedTaskRunner> sequence) {
  const size_t index = PriorityIndex(sequence->traits().priority());
  ready_[index].push_back(std::move(sequence));
}

void ThreadPoolCore::WorkerMain(size_t index) {
  PlatformThread::SetName(name_ + "Worker" + std::to_string(index));
  for (;;) {
    scoped_refptr<PooledSequencedTaskRunner> sequence;
    bool blocks_shutdown = false;
    bool may_run = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_cv_.wait(lock,
                    [this] { return join_requested_ || HasReadyLocked(); });
      if (join_requested_) {
        // Queued work is left behind on purpose: join wins over ready sequences, and Join() drops
        // what remains.
        return;
      }
      sequence = PopReadyLocked();
      const TaskShutdownBehavior behavior =
          sequence->traits().shutdown_behavior();
      blocks_shutdown = behavior != TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN;
      // The decision to run and the count below share one critical section, so Shutdown() either
      // sees this task counted or has already changed the state read here.
      may_run = state_ == State::kRunning ||
                behavior == TaskShutdownBehavior::BLOCK_SHUTDOWN;
      ++running_tasks_;
      if (blocks_shutdown) {
        ++running_blocking_tasks_;
      }
    }

    std::optional<PendingTask> task = sequence->queue().TakeTask();
    if (task) {
      // A delayed task that slipped past shutdown's sweep counts as
      // SKIP_ON_SHUTDOWN.
      if (may_run && !task->delayed_run_time.is_null()) {
        std::lock_guard<std::mutex> lock(mutex_);
        may_run = state_ == State::kRunning;
      }
      if (may_run) {
        // The token makes RunsTasksInCurrentSequence() true for this runner while the task runs on
        // this thread.
        ScopedSetSequenceTokenForCurrentThread sequence_scope(
            sequence->queue().token());
        std::optional<SequencedTaskRunner::CurrentDefaultHandle> default_handle;
        if (sequence->is_sequenced()) {
          default_handle.emplace(sequence);
        }
        std::move(task->task).Run();
      }
      // Destroys the task, run or skipped, before the counters drop, so Flush() does not return
      // while its bound state still exists.
      task.reset();
      sequence->queue().DidRunTask();
    }

    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_tasks_;
      if (blocks_shutdown) {
        --running_blocking_tasks_;
      }
      // Checked under the mutex that EnqueueSequence() also takes, so a task posted at this moment
      // is either seen here or finds scheduled_ false and lists the sequence itself.
      if (sequence->queue().HasReadyTask()) {
        // Still scheduled; when joining, Join() sweeps the ready lists after
        // the workers exit.
        PushReadyLocked(sequence);
        work_cv_.notify_one();
      } else {
        sequence->scheduled_ = false;
      }
      // Flush() and Shutdown() wait for this (running_blocking_tasks_ <=
      // running_tasks_).
      if (!HasReadyLocked() && running_blocking_tasks_ == 0) {
        idle_cv_.notify_all();
      }
    }
    // |sequence| is released here, outside the lock: the last reference
    // destroys its tasks.
  }
}

PooledSequencedTaskRunner::PooledSequencedTaskRunner(
    const TaskTraits& traits,
    scoped_refptr<ThreadPoolCore> core,
    bool is_sequenced)
    : traits_(traits),
      core_(std::move(core)),
      is_sequenced_(is_sequenced),
      queue_(this, this, core_.get()) {}

PooledSequencedTaskRunner::~PooledSequencedTaskRunner() = default;

bool PooledSequencedTaskRunner::PostDelayedTask(const Location& from_here,
                                                OnceClosure task,
                                                TimeDelta delay) {
  // A zero or negative delay counts as immediate. A refused task is destroyed unrun.
  if (!core_->CanPost(traits_.shutdown_behavior(), delay.is_positive())) {
    return false;
  }
  return queue_.Post(from_here, std::move(task), delay);
}

bool PooledSequencedTaskRunner::RunsTasksInCurrentSequence() const {
  return SequenceToken::GetForCurrentThread() == queue_.token();
}

void PooledSequencedTaskRunner::OnTaskQueueReady() {
  // Takes a new reference, so the sequence survives in the ready list even if its poster has let
  // go of the runner.
  core_->EnqueueSequence(scoped_refptr<PooledSequencedTaskRunner>(this));
}

ThreadPoolImpl::ThreadPoolImpl(std::string_view name)
    : core_(MakeRefCounted<ThreadPoolCore>(name)) {}

ThreadPoolImpl::~ThreadPoolImpl() {
  // Joins for an owner that did not, as the core's destructor insists on having no workers left.
  // Runners may keep the core alive beyond this object.
  if (!joined_) {
    JoinForTesting();
  }
}

void ThreadPoolImpl::Start(const InitParams& init_params) {
  CHECK(!started_) << "thread pool started twice";
  started_ = true;
  core_->Start(init_params.max_num_foreground_threads);
}

void ThreadPoolImpl::Shutdown() {
  core_->Shutdown();
}

void ThreadPoolImpl::FlushForTesting() {
  core_->Flush();
}

void ThreadPoolImpl::JoinForTesting() {
  CHECK(!joined_) << "thread pool joined twice";
  joined_ = true;
  core_->Join();
}

bool ThreadPoolImpl::PostDelayedTask(const Location& from_here,
                                     const TaskTraits& traits,
                                     OnceClosure task,
                                     TimeDelta delay) {
  // Takes the same path as a post through a parallel runner, so single posts and runners follow
  // the same shutdown rules.
  return CreateTaskRunner(traits)->PostDelayedTask(from_here, std::move(task),
                                                   delay);
}

scoped_refptr<TaskRunner> ThreadPoolImpl::CreateTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledParallelTaskRunner>(traits, core_);
}

scoped_refptr<SequencedTaskRunner> ThreadPoolImpl::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  return MakeRefCounted<PooledSequencedTaskRunner>(traits, core_,
                                                   /*is_sequenced=*/true);
}

}  // namespace base::internal
