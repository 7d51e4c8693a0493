// Mirrors the platform's base::SequencedTaskRunner: a TaskRunner whose tasks
// run one at a time in posting order (delayed tasks by their run time, then
// posting order). GetCurrentDefault() is the runner of the sequence the caller
// runs in (a task loop's thread, or a thread-pool sequence while one of its
// tasks runs); it is a CHECK failure when there is none. DeleteSoon() deletes
// an object on the runner's sequence; if that sequence no longer runs tasks the
// object is leaked, as in the platform, rather than deleted on the wrong
// sequence. Leaves out non-nestable posting and ReleaseSoon().
#ifndef BASE_TASK_SEQUENCED_TASK_RUNNER_H_
#define BASE_TASK_SEQUENCED_TASK_RUNNER_H_

#include <memory>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/task_runner.h"

namespace base {

class SequencedTaskRunner : public TaskRunner {
 public:
  // Makes |task_runner| the current default for the scope (on this thread).
  class CurrentDefaultHandle {
   public:
    explicit CurrentDefaultHandle(
        scoped_refptr<SequencedTaskRunner> task_runner);
    CurrentDefaultHandle(const CurrentDefaultHandle&) = delete;
    CurrentDefaultHandle& operator=(const CurrentDefaultHandle&) = delete;
    ~CurrentDefaultHandle();

   private:
    friend class SequencedTaskRunner;

    scoped_refptr<SequencedTaskRunner> task_runner_;
    CurrentDefaultHandle* previous_handle_;
  };

  virtual bool RunsTasksInCurrentSequence() const = 0;

  template <class T>
  bool DeleteSoon(const Location& from_here, const T* object) {
    return PostTask(from_here, BindOnce(&DeleteObject<T>, Unretained(object)));
  }
  template <class T, class Deleter>
  bool DeleteSoon(const Location& from_here,
                  std::unique_ptr<T, Deleter> object) {
    return DeleteSoon(from_here, object.release());
  }

  static const scoped_refptr<SequencedTaskRunner>& GetCurrentDefault();
  static bool HasCurrentDefault();

 protected:
  ~SequencedTaskRunner() override = default;

 private:
  template <class T>
  static void DeleteObject(const T* object) {
    delete object;
  }
};

}  // namespace base

#endif  // BASE_TASK_SEQUENCED_TASK_RUNNER_H_
