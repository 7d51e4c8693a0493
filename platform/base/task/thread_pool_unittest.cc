/*
 * Exercises the pool with real worker threads: where replies run, ordering within a sequence, the
 * missing default runner of parallel tasks, and shutdown. The fixture installs a fresh
 * process-wide pool for each test and removes it afterwards. Tasks write to the test's local
 * variables through raw pointers, so each test waits, by run loop, event, flush or shutdown,
 * before it reads the results or returns.
 */
#include "base/task/thread_pool.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "base/threading/platform_thread.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class ThreadPoolTest : public testing::Test {
 protected:
  // The worker count is a parameter so that a derived fixture can force tasks to queue up.
  explicit ThreadPoolTest(size_t workers = 4) {
    ThreadPoolInstance::Create("TestPool");
    ThreadPoolInstance::Get()->Start(ThreadPoolInstance::InitParams(workers));
  }
  ~ThreadPoolTest() override {
    // The order matters: Shutdown() needs live workers to drain the queues, and the pool has to be
    // joined before Set(nullptr) deletes it.
    ThreadPoolInstance::Get()->Shutdown();
    ThreadPoolInstance::Get()->JoinForTesting();
    ThreadPoolInstance::Set(nullptr);
  }

  // Gives the test thread a task runner that replies can return to. As a member it is built before
  // the pool and destroyed after it.
  SingleThreadTaskExecutor main_;
};

TEST_F(ThreadPoolTest, ReplyWithResultRunsOnThePostingSequence) {
  RunLoop run_loop;
  PlatformThreadId task_thread = kInvalidThreadId;
  PlatformThreadId reply_thread = kInvalidThreadId;
  int value = 0;
  ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {TaskPriority::BEST_EFFORT, MayBlock()},
      BindOnce(
          [](PlatformThreadId* thread) {
            *thread = PlatformThread::CurrentId();
            return std::make_unique<int>(
                42);  // move-only: the result is moved to the reply
          },
          &task_thread),
      BindOnce(
          [](PlatformThreadId* thread, int* value, RunLoop* loop,
             std::unique_ptr<int> result) {
            *thread = PlatformThread::CurrentId();
            *value = *result;
            // Runs on the test thread and ends the Run() below, which is what delivers the reply
            // in the first place.
            loop->Quit();
          },
          &reply_thread, &value, &run_loop));
  run_loop.Run();
  EXPECT_EQ(value, 42);
  // The task has to run on a worker, while the reply has to come back to the thread that posted.
  EXPECT_NE(task_thread, PlatformThread::CurrentId());
  EXPECT_EQ(reply_thread, PlatformThread::CurrentId());
}

// The post is made from inside a pool sequence, so the reply belongs there and not on the test
// thread.
TEST_F(ThreadPoolTest, ReplyFromAPoolSequenceGoesBackToThatSequence) {
  scoped_refptr<SequencedTaskRunner> sequence =
      ThreadPool::CreateSequencedTaskRunner({});
  WaitableEvent done;
  bool reply_on_sequence = false;
  sequence->PostTask(
      FROM_HERE, BindOnce(
                     [](scoped_refptr<SequencedTaskRunner> sequence,
                        bool* on_sequence, WaitableEvent* done) {
                       ThreadPool::PostTaskAndReply(
                           FROM_HERE, BindOnce([] {}),
                           BindOnce(
                               [](scoped_refptr<SequencedTaskRunner> sequence,
                                  bool* on_sequence, WaitableEvent* done) {
                                 *on_sequence =
                                     sequence->RunsTasksInCurrentSequence();
                                 // The plain bool is written before the signal and read after
                                 // Wait(), so it needs no lock.
                                 done->Signal();
                               },
                               sequence, on_sequence, done));
                     },
                     sequence, &reply_on_sequence, &done));
  // The test thread blocks here without running a loop; a reply sent to it by mistake would hang
  // the test instead of passing.
  done.Wait();
  EXPECT_TRUE(reply_on_sequence);
}

TEST_F(ThreadPoolTest, SequencedTasksRunInOrderOneAtATime) {
  scoped_refptr<SequencedTaskRunner> sequence =
      ThreadPool::CreateSequencedTaskRunner({TaskPriority::USER_VISIBLE});
  std::vector<int> order;  // only touched by the sequence's tasks
  std::atomic<int> concurrent{0};
  std::atomic<bool> overlapped{false};
  // Starts true and is only ever cleared, so a single task with a wrong or missing default runner
  // fails the test.
  std::atomic<bool> had_default{true};
  for (int i = 0; i < 200; ++i) {
    sequence->PostTask(
        FROM_HERE,
        BindOnce(
            [](int i, std::vector<int>* order, std::atomic<int>* concurrent,
               std::atomic<bool>* overlapped, std::atomic<bool>* had_default,
               scoped_refptr<SequencedTaskRunner> sequence) {
              // fetch_add returns the value before the addition: 0 when this task is alone, 1 if
              // another is between its add and its subtract.
              if (concurrent->fetch_add(1) != 0) {
                *overlapped = true;
              }
              if (!SequencedTaskRunner::HasCurrentDefault() ||
                  SequencedTaskRunner::GetCurrentDefault() != sequence ||
                  !sequence->RunsTasksInCurrentSequence()) {
                *had_default = false;
              }
              order->push_back(i);
              concurrent->fetch_sub(1);
            },
            i, &order, &concurrent, &overlapped, &had_default, sequence));
  }
  // Waits until all 200 tasks have finished, after which the vector can be read here without a
  // lock.
  ThreadPoolInstance::Get()->FlushForTesting();
  EXPECT_FALSE(overlapped);
  EXPECT_TRUE(had_default);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(order[i], i);
  }
}

TEST_F(ThreadPoolTest, ParallelTasksHaveNoDefaultSequence) {
  // Starts true so that the test also fails if the task never runs.
  std::atomic<bool> has_default{true};
  ThreadPool::PostTask(FROM_HERE,
                       BindOnce(
                           [](std::atomic<bool>* has) {
                             *has = SequencedTaskRunner::HasCurrentDefault();
                           },
                           &has_default));
  ThreadPoolInstance::Get()->FlushForTesting();
  EXPECT_FALSE(has_default);
}

class ThreadPoolShutdownTest : public ThreadPoolTest {
 protected:
  // One worker means that a single blocked task holds up everything posted after it.
  ThreadPoolShutdownTest() : ThreadPoolTest(/*workers=*/1) {}
};

// With the only worker busy, shutdown skips the queued SKIP_ON_SHUTDOWN and
// CONTINUE_ON_SHUTDOWN tasks and the delayed ones, runs the queued
// BLOCK_SHUTDOWN task, waits for the running task, and refuses new tasks.
TEST_F(ThreadPoolShutdownTest, SkipsUnstartedTasksAndWaitsForBlockingOnes) {
  std::mutex lock;
  std::vector<std::string> ran;
  // Makes a one-shot callback that appends its name; the mutex is there because the list is shared
  // between threads.
  auto record = [&](const char* name) {
    return BindOnce(
        [](std::mutex* lock, std::vector<std::string>* ran, const char* name) {
          std::lock_guard<std::mutex> hold(*lock);
          ran->push_back(name);
        },
        &lock, &ran, name);
  };
  WaitableEvent started;
  WaitableEvent release;
  ThreadPool::PostTask(
      FROM_HERE, {TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
      BindOnce(
          [](WaitableEvent* started, WaitableEvent* release, OnceClosure done) {
            started->Signal();
            release->Wait();
            std::move(done).Run();
          },
          &started, &release, record("running")));
  // Without this wait shutdown could begin before the first task starts, and that task would be
  // skipped instead of waited for.
  started.Wait();
  // These posts share the default priority and therefore one ready list, so the worker meets them
  // in posting order once it is released.
  ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::SKIP_ON_SHUTDOWN},
                       record("skip"));
  ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::CONTINUE_ON_SHUTDOWN},
                       record("continue"));
  ThreadPool::PostTask(FROM_HERE, {TaskShutdownBehavior::BLOCK_SHUTDOWN},
                       record("block"));
  // Accepted because the pool is still running, but its delay makes it skippable: it is either
  // swept at shutdown or, if already due, turned away by the worker despite BLOCK_SHUTDOWN.
  ThreadPool::PostDelayedTask(FROM_HERE, {TaskShutdownBehavior::BLOCK_SHUTDOWN},
                              record("delayed"), Milliseconds(1));

  std::atomic<bool> shutdown_returned{false};
  // Shutdown() blocks until the first task ends, so it needs a thread of its own while this one
  // goes on to release that task.
  std::thread shutdown([&] {
    ThreadPoolInstance::Get()->Shutdown();
    shutdown_returned = true;
  });
  // Shutdown has begun once SKIP_ON_SHUTDOWN posts are refused (generous
  // deadline).
  for (int i = 0; i < 6000; ++i) {
    // Default traits mean SKIP_ON_SHUTDOWN. Probes accepted before shutdown queue behind the busy
    // worker and are skipped later. With 10 ms pauses, 6000 rounds allow about 60 seconds.
    if (!ThreadPool::PostTask(FROM_HERE, BindOnce([] {}))) {
      break;
    }
    PlatformThread::Sleep(Milliseconds(10));
  }
  EXPECT_FALSE(ThreadPool::PostTask(FROM_HERE, record("after")));
  EXPECT_FALSE(shutdown_returned);  // it waits for the running task
  release.Signal();
  // After the join no BLOCK_SHUTDOWN task is left to run, so the list is final.
  shutdown.join();
  std::lock_guard<std::mutex> hold(lock);
  // "running" comes first because it held the worker; of the queued tasks only "block" may start
  // after shutdown has begun.
  EXPECT_EQ(ran, (std::vector<std::string>{"running", "block"}));
}

}  // namespace
}  // namespace base
