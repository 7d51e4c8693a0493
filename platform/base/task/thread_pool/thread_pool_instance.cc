/*
 * Owns the process-wide pool through one atomic pointer. Create() builds a ThreadPoolImpl and
 * hands it to Set(), Get() reads it, and starting is a separate step that needs an instance in
 * place.
 */
#include "base/task/thread_pool/thread_pool_instance.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "base/check.h"
#include "base/task/thread_pool/thread_pool_impl.h"

namespace base {

namespace {
std::atomic<ThreadPoolInstance*> g_thread_pool{nullptr};

size_t DefaultWorkerCount() {
  const size_t cores = std::thread::hardware_concurrency();
  // Keeps the count between 4 and 16: 8 cores give 8, 64 give 16, and an unknown count, reported
  // as 0, gives 4.
  return std::clamp<size_t>(cores, 4, 16);
}
}  // namespace

ThreadPoolInstance::InitParams::InitParams(size_t max_num_foreground_threads)
    : max_num_foreground_threads(max_num_foreground_threads) {}

ThreadPoolInstance::ThreadPoolInstance() = default;
ThreadPoolInstance::~ThreadPoolInstance() = default;

// static
void ThreadPoolInstance::CreateAndStartWithDefaultParams(
    std::string_view name) {
  Create(name);
  Get()->StartWithDefaultParams();
}

// static
void ThreadPoolInstance::Create(std::string_view name) {
  Set(std::make_unique<internal::ThreadPoolImpl>(name));
}

// static
void ThreadPoolInstance::Set(std::unique_ptr<ThreadPoolInstance> thread_pool) {
  // The new pointer is visible before the old pool is deleted; deleting null does nothing.
  ThreadPoolInstance* old = g_thread_pool.exchange(thread_pool.release());
  delete old;
}

// static
ThreadPoolInstance* ThreadPoolInstance::Get() {
  return g_thread_pool.load(std::memory_order_acquire);
}

void ThreadPoolInstance::StartWithDefaultParams() {
  Start(InitParams(DefaultWorkerCount()));
}

}  // namespace base
