// Task posting through the stand-in platform's base::Thread and thread pool,
// next to a bare worker thread with a mutex, a deque and a condition variable;
// and binding plus running a callback next to std::function. Each case posts a
// batch of tasks and waits for the last one.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/threading/thread.h"
#include "benchmark/benchmark.h"

namespace {

constexpr int kBatch = 1000;

void BM_BindOnceAndRun(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    base::OnceCallback<void(int)> cb =
        base::BindOnce([](int* s, int a, int b) { *s += a + b; }, &sum, 1);
    // Run consumes a OnceCallback, hence the move and the new binding on each pass. The bound 1
    // and the passed 2 add 3 to sum.
    std::move(cb).Run(2);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_BindOnceAndRun);

void BM_StdFunctionAndRun(benchmark::State& state) {
  int sum = 0;
  for (auto _ : state) {
    std::function<void(int)> fn = [s = &sum, a = 1](int b) { *s += a + b; };
    benchmark::DoNotOptimize(fn);
    fn(2);
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StdFunctionAndRun);

void BM_ThreadPostTasks(benchmark::State& state) {
  base::Thread thread("BenchThread");
  thread.Start();
  scoped_refptr<base::SingleThreadTaskRunner> runner = thread.task_runner();
  int counter = 0;
  for (auto _ : state) {
    base::WaitableEvent done;
    for (int i = 0; i < kBatch - 1; ++i) {
      runner->PostTask(FROM_HERE,
                       base::BindOnce([](int* c) { ++*c; }, &counter));
    }
    // The runner keeps the posting order, so this task signals only after the 999 increments
    // before it, and a single wait covers the whole batch.
    runner->PostTask(FROM_HERE, base::BindOnce(&base::WaitableEvent::Signal,
                                               base::Unretained(&done)));
    done.Wait();
  }
  thread.Stop();
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ThreadPostTasks);

// The bare equivalent: one worker thread draining a locked deque of
// std::function.
void BM_BareWorkerPostTasks(benchmark::State& state) {
  std::mutex lock;
  std::condition_variable cv;
  std::deque<std::function<void()>> queue;
  bool stop = false;
  std::thread worker([&] {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      // stop ends the worker only once the queue is empty, so tasks already queued still run.
      cv.wait(hold, [&] { return stop || !queue.empty(); });
      if (queue.empty()) {
        return;
      }
      std::function<void()> task = std::move(queue.front());
      queue.pop_front();
      // The task runs without the lock so that the poster can go on queueing; it is taken again
      // afterwards because the wait and the queue need it.
      hold.unlock();
      task();
      hold.lock();
    }
  });
  int counter = 0;
  for (auto _ : state) {
    base::WaitableEvent done;
    for (int i = 0; i < kBatch; ++i) {
      std::function<void()> task =
          (i == kBatch - 1) ? std::function<void()>([&] { done.Signal(); })
                            : std::function<void()>([&] { ++counter; });
      {
        std::lock_guard<std::mutex> hold(lock);
        queue.push_back(std::move(task));
      }
      cv.notify_one();
    }
    done.Wait();
  }
  {
    // Without the lock the worker could test the old value, miss the notify and sleep on, and the
    // join would hang.
    std::lock_guard<std::mutex> hold(lock);
    stop = true;
  }
  cv.notify_one();
  worker.join();
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_BareWorkerPostTasks);

void BM_ThreadPoolParallelTasks(benchmark::State& state) {
  base::ThreadPoolInstance::CreateAndStartWithDefaultParams("Bench");
  // Pool tasks may run on several threads at once, so this counter is atomic, unlike those of the
  // single-worker cases.
  std::atomic<int> counter{0};
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      base::ThreadPool::PostTask(
          FROM_HERE,
          base::BindOnce([](std::atomic<int>* c) { ++*c; }, &counter));
    }
    // Pool tasks finish in no fixed order, so a signal from the last one posted would not prove
    // the others done; this waits for them all.
    base::ThreadPoolInstance::Get()->FlushForTesting();
  }
  // Shut down, join, then drop the instance, in that order. The library may call this function
  // again with another iteration count, and that call creates a new pool.
  base::ThreadPoolInstance::Get()->Shutdown();
  base::ThreadPoolInstance::Get()->JoinForTesting();
  base::ThreadPoolInstance::Set(nullptr);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ThreadPoolParallelTasks);

}  // namespace

BENCHMARK_MAIN();
