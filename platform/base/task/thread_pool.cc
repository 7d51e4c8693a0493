/*
 * Forwards static posting calls to the process's pool. Overloads without traits fill in
 * TaskTraits(), that is USER_BLOCKING and SKIP_ON_SHUTDOWN, and pass on to the overload that takes
 * traits. From there a call goes through GetThreadPoolImpl(), either directly or by way of a task
 * runner created for that one post. Nothing is cached here, so a pool has to be installed at the
 * time of each call.
 */
#include "base/task/thread_pool.h"

#include "base/check.h"
#include "base/task/thread_pool/thread_pool_impl.h"
#include "base/task/thread_pool/thread_pool_instance.h"

namespace base {

namespace {

// The cast is unchecked: an instance given to ThreadPoolInstance::Set() has to be a
// ThreadPoolImpl.
internal::ThreadPoolImpl* GetThreadPoolImpl() {
  ThreadPoolInstance* instance = ThreadPoolInstance::Get();
  CHECK(instance)
      << "No ThreadPoolInstance: create one (ThreadPoolInstance::"
         "CreateAndStartWithDefaultParams) or use a TaskEnvironment in tests";
  // The stand-in has a single implementation.
  return static_cast<internal::ThreadPoolImpl*>(instance);
}

}  // namespace

// static
bool ThreadPool::PostTask(const Location& from_here, OnceClosure task) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostTask(const Location& from_here,
                          const TaskTraits& traits,
                          OnceClosure task) {
  // A zero TimeDelta is not positive, so the pool treats the task as immediate; a BLOCK_SHUTDOWN
  // task posted this way is still accepted while shutdown is in progress, a delayed one is not.
  return PostDelayedTask(from_here, traits, std::move(task), TimeDelta());
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 OnceClosure task,
                                 TimeDelta delay) {
  return PostDelayedTask(from_here, TaskTraits(), std::move(task), delay);
}

// static
bool ThreadPool::PostDelayedTask(const Location& from_here,
                                 const TaskTraits& traits,
                                 OnceClosure task,
                                 TimeDelta delay) {
  return GetThreadPoolImpl()->PostDelayedTask(from_here, traits,
                                              std::move(task), delay);
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here,
                                  OnceClosure task,
                                  OnceClosure reply) {
  return PostTaskAndReply(from_here, TaskTraits(), std::move(task),
                          std::move(reply));
}

// static
bool ThreadPool::PostTaskAndReply(const Location& from_here,
                                  const TaskTraits& traits,
                                  OnceClosure task,
                                  OnceClosure reply) {
  // The runner is a temporary that the caller never sees; its reference is held only until this
  // statement ends.
  return CreateTaskRunner(traits)->PostTaskAndReply(from_here, std::move(task),
                                                    std::move(reply));
}

// static
scoped_refptr<TaskRunner> ThreadPool::CreateTaskRunner(
    const TaskTraits& traits) {
  return GetThreadPoolImpl()->CreateTaskRunner(traits);
}

// static
scoped_refptr<SequencedTaskRunner> ThreadPool::CreateSequencedTaskRunner(
    const TaskTraits& traits) {
  return GetThreadPoolImpl()->CreateSequencedTaskRunner(traits);
}

}  // namespace base
