/*
 * Tracks each thread's default runner as a stack of scoped handles. A thread-local pointer names
 * the innermost handle and each handle remembers the one before it, so destruction restores the
 * earlier default. Handles must end in reverse order, on the thread that made them.
 */
#include "base/task/sequenced_task_runner.h"

#include <utility>

#include "base/check.h"

namespace base {

namespace {
thread_local SequencedTaskRunner::CurrentDefaultHandle* g_current_handle =
    nullptr;
}  // namespace

SequencedTaskRunner::CurrentDefaultHandle::CurrentDefaultHandle(
    scoped_refptr<SequencedTaskRunner> task_runner)
    : task_runner_(std::move(task_runner)), previous_handle_(g_current_handle) {
  CHECK(task_runner_);
  g_current_handle = this;
}

SequencedTaskRunner::CurrentDefaultHandle::~CurrentDefaultHandle() {
  CHECK_EQ(g_current_handle, this)
      << "CurrentDefaultHandles must be destroyed in reverse order";
  g_current_handle = previous_handle_;
}

// static
const scoped_refptr<SequencedTaskRunner>&
SequencedTaskRunner::GetCurrentDefault() {
  CHECK(g_current_handle)
      << "No SequencedTaskRunner here: the caller must run in a sequence (a "
         "task of a thread, of a sequenced thread-pool runner, or a "
         "TaskEnvironment's main thread)";
  // The reference points into the innermost handle; copy it to keep the runner beyond that scope.
  return g_current_handle->task_runner_;
}

// static
bool SequencedTaskRunner::HasCurrentDefault() {
  return g_current_handle != nullptr;
}

}  // namespace base
