/*
 * Pins down the order in which immediate, delayed and nested tasks run and how the ways of
 * quitting differ. The fixture's executor gives the test thread the task loop that a RunLoop
 * needs; tests post through runner(), and the tasks wait until a loop runs. Tasks report through
 * pointers to the test's local variables, so those must outlive them. Two tests without the
 * fixture cover a destroyed executor and a thread that has no loop.
 */
#include "base/run_loop.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread_checker.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// A task that logs |name| and then runs |body|.
OnceClosure Logged(std::vector<std::string>* log,
                   std::string name,
                   std::function<void()> body) {
  // The bound lambda captures nothing; its state travels as bound arguments, which lets callers
  // pass a capturing lambda as the body.
  return BindOnce(
      [](std::vector<std::string>* log, const std::string& name,
         const std::function<void()>& body) {
        // Logged before the body runs, so entries made by the body come after the task's name.
        log->push_back(name);
        body();
      },
      log, std::move(name), std::move(body));
}

class RunLoopTest : public testing::Test {
 protected:
  scoped_refptr<SingleThreadTaskRunner> runner() {
    return executor_.task_runner();
  }

  // A fixture member, so it exists before a test body creates its RunLoop and is destroyed after
  // it.
  SingleThreadTaskExecutor executor_;
};

TEST_F(RunLoopTest, TaskPostedFromTaskRunsAfterTheCurrentOne) {
  std::vector<std::string> log;
  bool ran_inline = false;
  // While "first" runs, "second" is already queued, so "posted" lands behind it and "first end"
  // comes before both.
  runner()->PostTask(FROM_HERE, Logged(&log, "first", [&] {
                       runner()->PostTask(FROM_HERE,
                                          Logged(&log, "posted", [] {}));
                       // Would be true if PostTask had run the new task on the spot.
                       ran_inline = log.back() == "posted";
                       log.push_back("first end");
                     }));
  runner()->PostTask(FROM_HERE, Logged(&log, "second", [] {}));
  EXPECT_TRUE(log.empty());  // nothing runs inside PostTask
  RunLoop().RunUntilIdle();
  EXPECT_FALSE(ran_inline);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first end", "second",
                                           "posted"}));
}

TEST_F(RunLoopTest, QuitStopsAfterTheQuittingTask) {
  RunLoop run_loop;
  std::vector<int> ran;
  runner()->PostTask(
      FROM_HERE, BindOnce([](std::vector<int>* r) { r->push_back(1); }, &ran));
  // Second of three tasks: 1 is recorded, the loop quits, and the task recording 2 stays queued.
  runner()->PostTask(FROM_HERE, run_loop.QuitClosure());
  runner()->PostTask(
      FROM_HERE, BindOnce([](std::vector<int>* r) { r->push_back(2); }, &ran));
  run_loop.Run();
  EXPECT_EQ(ran, std::vector<int>{1});
  // Quitting does not drop the remaining task; a later loop on the same thread runs it.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(RunLoopTest, QuitBeforeRunReturnsAtOnce) {
  RunLoop run_loop;
  run_loop.Quit();
  // No task is posted, so a Run() that overlooked the earlier quit would wait forever.
  run_loop.Run();
  EXPECT_TRUE(run_loop.AnyQuitCalled());
}

TEST_F(RunLoopTest, QuitClosureWorksFromAnotherThread) {
  RunLoop run_loop;
  // The closure is made on this thread and only run on the other. The quit arrives as a posted
  // task, so it works whether it comes before or after Run() starts.
  std::thread other([quit = run_loop.QuitClosure()] { quit.Run(); });
  run_loop.Run();  // returns once the other thread's quit arrives
  // A std::thread that is destroyed while still joinable terminates the program.
  other.join();
}

TEST_F(RunLoopTest, QuitWhenIdleRunsEverythingReadyFirst) {
  RunLoop run_loop;
  int ran = 0;
  // Queued ahead of the three counting tasks; a plain QuitClosure() here would end the loop with
  // ran still 0.
  runner()->PostTask(FROM_HERE, run_loop.QuitWhenIdleClosure());
  for (int i = 0; i < 3; ++i) {
    runner()->PostTask(FROM_HERE, BindOnce([](int* r) { ++*r; }, &ran));
  }
  run_loop.Run();
  EXPECT_EQ(ran, 3);
}

TEST_F(RunLoopTest, NestedLoopRunsTasksAndQuitsOnlyItself) {
  RunLoop outer;
  std::vector<std::string> log;
  runner()->PostTask(
      FROM_HERE, BindOnce(
                     [](scoped_refptr<SingleThreadTaskRunner> runner,
                        std::vector<std::string>* log, RunLoop* outer) {
                       RunLoop inner;
                       runner->PostTask(FROM_HERE,
                                        BindOnce(
                                            [](std::vector<std::string>* log) {
                                              log->push_back("inner task");
                                            },
                                            log));
                       runner->PostTask(FROM_HERE, inner.QuitClosure());
                       // Runs within a task of the outer loop. Both tasks posted above run here,
                       // so "inner task" is logged before "inner done".
                       inner.Run();
                       log->push_back("inner done");
                       // The inner quit leaves the outer loop running, so the outer one needs a
                       // quit of its own.
                       outer->Quit();
                     },
                     runner(), &log, &outer));
  outer.Run();
  EXPECT_EQ(log, (std::vector<std::string>{"inner task", "inner done"}));
}

TEST_F(RunLoopTest, DelayedTasksRunInRunTimeOrder) {
  RunLoop run_loop;
  std::vector<int> order;
  auto record = [](std::vector<int>* order, int id) { order->push_back(id); };
  // The immediate task goes first: on a loaded machine posting can take longer than the shortest
  // delay, and a delayed task that is already due may then run before a later immediate one.
  runner()->PostTask(FROM_HERE, BindOnce(record, &order, 0));
  // Posted before the 1 ms tasks but due after them, so the order must follow run time. Tasks 1
  // and 2 share a delay and keep their posting order.
  runner()->PostDelayedTask(FROM_HERE, BindOnce(record, &order, 3),
                            Milliseconds(30));
  runner()->PostDelayedTask(FROM_HERE, BindOnce(record, &order, 1),
                            Milliseconds(1));
  runner()->PostDelayedTask(FROM_HERE, BindOnce(record, &order, 2),
                            Milliseconds(1));
  // Has a longer delay than task 3 and is posted later, so it cannot overtake it and cut the list
  // short.
  runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                            Milliseconds(31));
  run_loop.Run();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(RunLoopTest, CurrentDefaultsAndSequenceIdentity) {
  EXPECT_TRUE(SingleThreadTaskRunner::HasCurrentDefault());
  EXPECT_TRUE(SequencedTaskRunner::HasCurrentDefault());
  EXPECT_EQ(SingleThreadTaskRunner::GetCurrentDefault(), runner());
  EXPECT_TRUE(runner()->BelongsToCurrentThread());
  SEQUENCE_CHECKER(sequence_checker);
  THREAD_CHECKER(thread_checker);
  // Both flags start out true, so the later checks fail unless the other thread really wrote
  // false.
  bool other_thread_in_sequence = true;
  bool checker_ok_elsewhere = true;
  std::thread([&] {
    other_thread_in_sequence = runner()->RunsTasksInCurrentSequence();
    // Joined with "or", so either checker accepting the wrong thread is enough to fail the test.
    checker_ok_elsewhere = sequence_checker.CalledOnValidSequence() ||
                           thread_checker.CalledOnValidThread();
    // The current default belongs to a thread, and this one has no executor.
    EXPECT_FALSE(SequencedTaskRunner::HasCurrentDefault());
  }).join();
  EXPECT_FALSE(other_thread_in_sequence);
  EXPECT_FALSE(checker_ok_elsewhere);
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker);
  DCHECK_CALLED_ON_VALID_THREAD(thread_checker);
}

TEST_F(RunLoopTest, DeleteSoonDeletesOnTheSequenceLater) {
  // Reports its destruction through the flag, which must therefore outlive it.
  struct Tracked {
    explicit Tracked(bool* deleted) : deleted(deleted) {}
    ~Tracked() { *deleted = true; }
    bool* deleted;
  };
  bool deleted = false;
  // Ownership passes to the runner, and the deletion waits in the queue like any other task.
  runner()->DeleteSoon(FROM_HERE, std::make_unique<Tracked>(&deleted));
  EXPECT_FALSE(deleted);
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(deleted);
}

TEST(SingleThreadTaskExecutorTest, DestructionDropsTasksAndRefusesNewOnes) {
  bool ran = false;
  // Moved into the task below, which becomes the sole owner, so the weak pointer expires exactly
  // when the task's bound state is destroyed.
  auto tracked = std::make_shared<int>(0);
  std::weak_ptr<int> watch = tracked;
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    SingleThreadTaskExecutor executor;
    // This reference keeps the runner usable after its executor is gone, when posting returns
    // false.
    runner = executor.task_runner();
    EXPECT_TRUE(runner->PostTask(
        FROM_HERE, BindOnce([](bool* r, std::shared_ptr<int>) { *r = true; },
                            &ran, std::move(tracked))));
  }
  // No loop ran inside the scope, so the task was still queued when the executor was destroyed.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired());  // the dropped task's bound state is gone
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] {})));
  EXPECT_FALSE(SingleThreadTaskRunner::HasCurrentDefault());
}

TEST(RunLoopDeathTest, NeedsATaskLoop) {
  // A plain TEST has no executor, so the constructor's CHECK fails. The macro runs the statement
  // in a child process and matches its error output.
  EXPECT_DEATH(RunLoop(), "RunLoop needs a task loop");
}

}  // namespace
}  // namespace base
