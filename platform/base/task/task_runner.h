// Mirrors the platform's base::TaskRunner: a reference-counted place to post
// tasks. PostTask() and PostDelayedTask() return false when the task will
// certainly not run (the destination is shut down); true means it may run. A
// posted task never runs inside the PostTask() call, only later (after the
// poster's current task when the destination is the poster's own sequence).
// PostTaskAndReply() runs the reply on the posting sequence after the task; if
// the task is never run the reply is destroyed (on the posting sequence when it
// still accepts tasks) without running. Leaves out the platform's task-runner
// traits.
#ifndef BASE_TASK_TASK_RUNNER_H_
#define BASE_TASK_TASK_RUNNER_H_

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"

namespace base {

namespace internal {

template <typename T>
struct CallbackSignature;
template <typename Sig>
struct CallbackSignature<OnceCallback<Sig>> {
  using Type = Sig;
};
template <typename Sig>
struct CallbackSignature<RepeatingCallback<Sig>> {
  using Type = Sig;
};

template <typename Sig>
struct ReplyArgOf;
template <typename Arg>
struct ReplyArgOf<void(Arg)> {
  using Type = Arg;
};

template <typename Result, typename ReplyArg>
void RunTaskAndStoreResult(OnceCallback<Result()> task,
                           std::optional<Result>* result) {
  result->emplace(std::move(task).Run());
}

template <typename Result, typename ReplyArg>
void ReplyWithResult(OnceCallback<void(ReplyArg)> reply,
                     std::unique_ptr<std::optional<Result>> result) {
  std::move(reply).Run(std::move(**result));
}

}  // namespace internal

class TaskRunner : public RefCountedThreadSafe<TaskRunner> {
 public:
  bool PostTask(const Location& from_here, OnceClosure task);

  virtual bool PostDelayedTask(const Location& from_here,
                               OnceClosure task,
                               TimeDelta delay) = 0;

  // Needs a current default SequencedTaskRunner (the reply goes there).
  bool PostTaskAndReply(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply);

  // Runs |task| here, then |reply| on the posting sequence with the task's
  // result moved in.
  template <typename TaskCallback, typename ReplyCallback>
  bool PostTaskAndReplyWithResult(const Location& from_here,
                                  TaskCallback task,
                                  ReplyCallback reply) {
    using TaskSig = typename internal::CallbackSignature<TaskCallback>::Type;
    using ReplySig = typename internal::CallbackSignature<ReplyCallback>::Type;
    using Result = std::invoke_result_t<TaskSig*>;
    using ReplyArg = typename internal::ReplyArgOf<ReplySig>::Type;
    static_assert(!std::is_void_v<Result>,
                  "the task must return a result; use PostTaskAndReply");
    auto result = std::make_unique<std::optional<Result>>();
    std::optional<Result>* result_ptr = result.get();
    return PostTaskAndReply(
        from_here,
        BindOnce(&internal::RunTaskAndStoreResult<Result, ReplyArg>,
                 OnceCallback<Result()>(std::move(task)),
                 Unretained(result_ptr)),
        BindOnce(&internal::ReplyWithResult<Result, ReplyArg>,
                 OnceCallback<void(ReplyArg)>(std::move(reply)),
                 std::move(result)));
  }

 protected:
  friend class RefCountedThreadSafe<TaskRunner>;

  TaskRunner();
  virtual ~TaskRunner();
};

}  // namespace base

#endif  // BASE_TASK_TASK_RUNNER_H_
