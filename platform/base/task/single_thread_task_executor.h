// Mirrors the platform's base::SingleThreadTaskExecutor: gives the current
// thread (e.g. main()) a task loop, so it has a default SingleThreadTaskRunner
// and base::RunLoop works there. Destroying it destroys the tasks still queued
// and makes the runner refuse new ones. The pump type is accepted and ignored
// (one kind of loop here).
#ifndef BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
#define BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"

namespace base {

class SingleThreadTaskRunner;

namespace internal {
class ThreadTaskLoop;
class ThreadTaskRunner;
}  // namespace internal

class SingleThreadTaskExecutor {
 public:
  explicit SingleThreadTaskExecutor(
      MessagePumpType type = MessagePumpType::DEFAULT);
  SingleThreadTaskExecutor(const SingleThreadTaskExecutor&) = delete;
  SingleThreadTaskExecutor& operator=(const SingleThreadTaskExecutor&) = delete;
  ~SingleThreadTaskExecutor();

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }
  MessagePumpType type() const { return type_; }

 private:
  const MessagePumpType type_;
  scoped_refptr<internal::ThreadTaskRunner> runner_;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<internal::ThreadTaskLoop> loop_;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
