// Mirrors the platform's base::ThreadPool: posting to the process's thread pool
// (ThreadPoolInstance, which must exist). Tasks posted without a sequenced
// runner run in parallel and have no current default SequencedTaskRunner.
// PostTaskAndReply(WithResult) runs the reply on the posting sequence, with the
// result moved in. Leaves out CreateSingleThreadTaskRunner and
// CreateUpdateableSequencedTaskRunner.
#ifndef BASE_TASK_THREAD_POOL_H_
#define BASE_TASK_THREAD_POOL_H_

#include <utility>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/task_runner.h"
#include "base/task/task_traits.h"
#include "base/time/time.h"

namespace base {

// A stateless front: each call looks up the current ThreadPoolInstance, so replacing the instance
// redirects later posts but not the runners already created.
class ThreadPool {
 public:
  ThreadPool() = delete;

  // Returns false if the pool refuses the task because of its shutdown state; the task is then not
  // run.
  static bool PostTask(const Location& from_here, OnceClosure task);
  static bool PostTask(const Location& from_here,
                       const TaskTraits& traits,
                       OnceClosure task);
  // Only a delay above zero counts as delayed. Such a task is refused once shutdown has begun,
  // even with BLOCK_SHUTDOWN.
  static bool PostDelayedTask(const Location& from_here,
                              OnceClosure task,
                              TimeDelta delay);
  static bool PostDelayedTask(const Location& from_here,
                              const TaskTraits& traits,
                              OnceClosure task,
                              TimeDelta delay);

  static bool PostTaskAndReply(const Location& from_here,
                               OnceClosure task,
                               OnceClosure reply);
  static bool PostTaskAndReply(const Location& from_here,
                               const TaskTraits& traits,
                               OnceClosure task,
                               OnceClosure reply);

  // The two overloads differ in their number of arguments, so a brace list such as {MayBlock()} in
  // second place selects the one with traits.
  template <typename TaskCallback, typename ReplyCallback>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         TaskCallback task,
                                         ReplyCallback reply) {
    return PostTaskAndReplyWithResult(from_here, TaskTraits(), std::move(task),
                                      std::move(reply));
  }
  template <typename TaskCallback, typename ReplyCallback>
  static bool PostTaskAndReplyWithResult(const Location& from_here,
                                         const TaskTraits& traits,
                                         TaskCallback task,
                                         ReplyCallback reply) {
    // Being move-only, the callbacks are moved along; the task's result type has to fit the
    // parameter the reply still expects.
    return CreateTaskRunner(traits)->PostTaskAndReplyWithResult(
        from_here, std::move(task), std::move(reply));
  }

  // The runner gives each post a queue of its own, so two tasks posted to it may overlap or finish
  // out of order.
  static scoped_refptr<TaskRunner> CreateTaskRunner(const TaskTraits& traits);
  // Each call makes a separate sequence: order holds among tasks posted to the same runner, not
  // between two runners with equal traits. A runner may outlive the pool; once the pool is joined
  // its posts return false.
  static scoped_refptr<SequencedTaskRunner> CreateSequencedTaskRunner(
      const TaskTraits& traits);
};

}  // namespace base

#endif  // BASE_TASK_THREAD_POOL_H_
