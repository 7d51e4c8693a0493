/*
 * Keeps a separate per-thread stack of handles for single-thread runners. Each handle also embeds
 * a SequencedTaskRunner handle for the same runner, so one scope sets and restores both defaults.
 */
#include "base/task/single_thread_task_runner.h"

#include <utility>

#include "base/check.h"

namespace base {

namespace {
thread_local SingleThreadTaskRunner::CurrentDefaultHandle* g_current_handle =
    nullptr;
}  // namespace

SingleThreadTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SingleThreadTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)),
      previous_handle_(g_current_handle),
      sequenced_handle_(task_runner_) {
  g_current_handle = this;
}

SingleThreadTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  CHECK_EQ(g_current_handle, this)
      << "CurrentDefaultHandles must be destroyed in reverse order";
  // sequenced_handle_ is destroyed after this body, restoring the sequenced default second.
  g_current_handle = previous_handle_;
}

// static
const scoped_refptr<SingleThreadTaskRunner>&
SingleThreadTaskRunner::GetCurrentDefault() {
  CHECK(g_current_handle)
      << "No SingleThreadTaskRunner here: the caller must run on a thread with "
         "a task loop (a base::Thread, a SingleThreadTaskExecutor or a "
         "TaskEnvironment's main thread)";
  return g_current_handle->task_runner_;
}

// static
bool SingleThreadTaskRunner::HasCurrentDefault() {
  return g_current_handle != nullptr;
}

}  // namespace base
