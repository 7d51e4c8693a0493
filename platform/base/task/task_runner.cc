#include "base/task/task_runner.h"

#include <utility>

#include "base/check.h"
#include "base/task/sequenced_task_runner.h"

namespace base {

namespace {

// Carries a task, its reply and the sequence to reply on. Owned by the posted
// task; if that task is destroyed without running, the reply goes back to the
// origin to be destroyed there.
class PostTaskAndReplyRelay {
 public:
  PostTaskAndReplyRelay(const Location& from_here,
                        OnceClosure task,
                        OnceClosure reply,
                        scoped_refptr<SequencedTaskRunner> reply_task_runner)
      : from_here_(from_here),
        task_(std::move(task)),
        reply_(std::move(reply)),
        reply_task_runner_(std::move(reply_task_runner)) {}

  PostTaskAndReplyRelay(PostTaskAndReplyRelay&&) = default;
  PostTaskAndReplyRelay& operator=(PostTaskAndReplyRelay&&) = delete;

  ~PostTaskAndReplyRelay() {
    if (!reply_ || !reply_task_runner_ ||
        reply_task_runner_->RunsTasksInCurrentSequence()) {
      return;
    }
    // The reply's bound state belongs to the origin sequence; destroy it there
    // if possible.
    scoped_refptr<SequencedTaskRunner> runner = std::move(reply_task_runner_);
    runner->PostTask(from_here_,
                     BindOnce([](OnceClosure) {}, std::move(reply_)));
  }

  static void RunTaskAndPostReply(PostTaskAndReplyRelay relay) {
    std::move(relay.task_).Run();
    scoped_refptr<SequencedTaskRunner> runner = relay.reply_task_runner_;
    const Location from_here = relay.from_here_;
    runner->PostTask(from_here, BindOnce(&PostTaskAndReplyRelay::RunReply,
                                         std::move(relay)));
  }

 private:
  static void RunReply(PostTaskAndReplyRelay relay) {
    std::move(relay.reply_).Run();
  }

  Location from_here_;
  OnceClosure task_;
  OnceClosure reply_;
  scoped_refptr<SequencedTaskRunner> reply_task_runner_;
};

}  // namespace

TaskRunner::TaskRunner() = default;
TaskRunner::~TaskRunner() = default;

bool TaskRunner::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, std::move(task), TimeDelta());
}

bool TaskRunner::PostTaskAndReply(const Location& from_here,
                                  OnceClosure task,
                                  OnceClosure reply) {
  CHECK(task) << "PostTaskAndReply needs a task";
  CHECK(reply) << "PostTaskAndReply needs a reply";
  return PostTask(from_here,
                  BindOnce(&PostTaskAndReplyRelay::RunTaskAndPostReply,
                           PostTaskAndReplyRelay(
                               from_here, std::move(task), std::move(reply),
                               SequencedTaskRunner::GetCurrentDefault())));
}

}  // namespace base
