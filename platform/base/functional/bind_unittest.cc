/*
 * Exercises binding from the caller's side: which signature remains, how bound arguments are
 * stored and passed on, and how long they live. Counter, CopyCounter and small local types make
 * the effects visible as numbers or flags. The later tests cover shared state, conversion,
 * nesting, and callbacks that are null or destroyed while running.
 */
#include "base/functional/bind.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

int Add(int a, int b) {
  return a + b;
}

// Mixes a const reference, a by-value string and an int. String literals bound to it are stored as
// const char* and become strings at each run.
std::string Join(const std::string& a, std::string b, int c) {
  return a + b + std::to_string(c);
}

class Counter {
 public:
  void Increment() { ++count_; }
  void IncrementBy(int n) { count_ += n; }
  int Get() const { return count_; }
  int count() const { return count_; }

  WeakPtr<Counter> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  void InvalidateWeakPtrs() { weak_factory_.InvalidateWeakPtrs(); }

 private:
  int count_ = 0;
  // Declared last, so it is destroyed first and weak pointers are invalidated before the other
  // members go.
  WeakPtrFactory<Counter> weak_factory_{this};
};

// Counts its copies and moves, so tests can see how bound arguments travel.
struct CopyCounter {
  // Takes pointers to the test's own tallies, so every copy and move made from one original adds
  // to the same two numbers.
  CopyCounter(int* copies, int* moves) : copies(copies), moves(moves) {}
  CopyCounter(const CopyCounter& other)
      : copies(other.copies), moves(other.moves) {
    ++*copies;
  }
  CopyCounter(CopyCounter&& other) noexcept
      : copies(other.copies), moves(other.moves) {
    ++*moves;
  }
  int* copies;
  int* moves;
};

TEST(BindTest, FreeFunctionsWithPartialApplication) {
  EXPECT_EQ(BindOnce(&Add, 1, 2).Run(), 3);
  EXPECT_EQ(BindOnce(&Add, 1).Run(5), 6);
  EXPECT_EQ(BindRepeating(&Add).Run(7, 8), 15);
  EXPECT_EQ(BindRepeating(&Join, "a", "b").Run(3), "ab3");
  RepeatingCallback<int(int)> add_ten = BindRepeating(&Add, 10);
  EXPECT_EQ(add_ten.Run(1), 11);
  EXPECT_EQ(add_ten.Run(2), 12);  // bound arguments stay for the next run
}

TEST(BindTest, LambdasWithAndWithoutCaptures) {
  EXPECT_EQ(BindOnce([](int a, int b) { return a * b; }, 6).Run(7), 42);
  int total = 0;
  RepeatingCallback<void(int)> accumulate =
      BindRepeating([&total](int n) { total += n; });
  accumulate.Run(2);
  accumulate.Run(3);
  EXPECT_EQ(total, 5);
  auto owned = std::make_unique<int>(9);
  // The unique_ptr capture makes this lambda move-only, so it can only be moved into the bound
  // state.
  OnceCallback<int()> take = BindOnce([p = std::move(owned)]() { return *p; });
  EXPECT_EQ(std::move(take).Run(), 9);
}

TEST(BindTest, MemberFunctionsWithUnretainedReceiver) {
  Counter counter;
  RepeatingClosure increment =
      BindRepeating(&Counter::Increment, Unretained(&counter));
  increment.Run();
  increment.Run();
  BindOnce(&Counter::IncrementBy, Unretained(&counter), 5).Run();
  BindRepeating(&Counter::IncrementBy, Unretained(&counter)).Run(10);
  // Two increments, then 5 from the bound argument and 10 from the run-time one: 1 + 1 + 5 + 10 =
  // 17.
  EXPECT_EQ(counter.count(), 17);
  EXPECT_EQ(BindOnce(&Counter::Get, Unretained(&counter)).Run(), 17);
}

TEST(BindTest, CallThroughInvalidatedWeakPtrIsDropped) {
  auto counter = std::make_unique<Counter>();
  RepeatingClosure increment =
      BindRepeating(&Counter::Increment, counter->GetWeakPtr());
  OnceCallback<void(int)> add =
      BindOnce(&Counter::IncrementBy, counter->GetWeakPtr());
  EXPECT_FALSE(increment.IsCancelled());
  increment.Run();
  EXPECT_EQ(counter->count(), 1);

  counter->InvalidateWeakPtrs();
  EXPECT_TRUE(increment.IsCancelled());
  EXPECT_FALSE(increment.MaybeValid());
  increment.Run();
  // The receiver is checked before the call, so the 100 is never added.
  std::move(add).Run(100);
  EXPECT_EQ(counter->count(), 1);

  // Pointers taken after the invalidation work again; destroying the object
  // drops them too.
  RepeatingClosure later =
      BindRepeating(&Counter::Increment, counter->GetWeakPtr());
  later.Run();
  EXPECT_EQ(counter->count(), 2);
  // Destroys the factory along with the counter, which invalidates the pointer held by later.
  counter.reset();
  later.Run();  // must not touch freed memory (ASan would report it)
  EXPECT_TRUE(later.IsCancelled());
}

TEST(BindTest, OnceMovesBoundArgumentsRepeatingCopiesThem) {
  int copies = 0;
  int moves = 0;
  {
    OnceClosure once =
        BindOnce([](CopyCounter) {}, CopyCounter(&copies, &moves));
    // Moves so far come from storing the argument; the run has to add at least one more, into the
    // by-value parameter.
    const int moves_before_run = moves;
    std::move(once).Run();
    EXPECT_EQ(copies, 0);
    EXPECT_GT(moves, moves_before_run);
  }
  // Starts the tallies afresh, since the later callbacks report to the same variables.
  copies = 0;
  moves = 0;
  RepeatingClosure repeating =
      BindRepeating([](const CopyCounter&) {}, CopyCounter(&copies, &moves));
  repeating.Run();
  repeating.Run();
  EXPECT_EQ(copies, 0);  // passed by reference: no copy per run
  RepeatingClosure by_value =
      BindRepeating([](CopyCounter) {}, CopyCounter(&copies, &moves));
  by_value.Run();
  by_value.Run();
  EXPECT_EQ(copies, 2);  // one copy per run, the bound value stays
}

TEST(BindTest, MoveOnlyArgumentsBoundAndUnbound) {
  OnceCallback<int()> bound = BindOnce(
      [](std::unique_ptr<int> p) { return *p; }, std::make_unique<int>(4));
  EXPECT_EQ(std::move(bound).Run(), 4);
  // With nothing bound, the unique_ptr travels through Run() to the functor by moves alone.
  OnceCallback<int(std::unique_ptr<int>)> unbound =
      BindOnce([](std::unique_ptr<int> p) { return *p + 1; });
  EXPECT_EQ(std::move(unbound).Run(std::make_unique<int>(4)), 5);
}

TEST(BindTest, ReferenceWrappersBindByReference) {
  int value = 1;
  // std::ref is stored as a wrapper around value. Binding value directly would store a copy, and
  // the additions would not reach the variable.
  RepeatingClosure add =
      BindRepeating([](int& v) { v += 10; }, std::ref(value));
  add.Run();
  add.Run();
  BindOnce([](const int& v, int* out) { *out = v; }, std::cref(value), &value)
      .Run();
  // 1 + 10 + 10 = 21; the last callback reads value through the const reference and writes the
  // same number back.
  EXPECT_EQ(value, 21);
}

TEST(BindTest, OwnedDeletesWithTheCallback) {
  struct Tracked {
    explicit Tracked(bool* deleted) : deleted(deleted) {}
    ~Tracked() { *deleted = true; }
    int Value() const { return 3; }
    bool* deleted;
  };
  // Lives outside the block because the destructor of Tracked writes to it when the last callback
  // goes.
  bool deleted = false;
  {
    RepeatingCallback<int()> cb =
        BindRepeating(&Tracked::Value, Owned(new Tracked(&deleted)));
    EXPECT_EQ(cb.Run(), 3);
    RepeatingCallback<int()> copy = cb;
    // Drops one of two references to the bound state, so the Tracked object survives until copy
    // leaves the block.
    cb.Reset();
    EXPECT_FALSE(deleted);  // the copy still shares the state
    EXPECT_EQ(copy.Run(), 3);
  }
  EXPECT_TRUE(deleted);
}

TEST(BindTest, NullResetAndConversions) {
  OnceClosure empty;
  EXPECT_TRUE(empty.is_null());
  EXPECT_FALSE(empty);

  int runs = 0;
  // A raw pointer is accepted here because it is an ordinary argument, not a method's receiver.
  RepeatingClosure repeating = BindRepeating([](int* r) { ++*r; }, &runs);
  EXPECT_FALSE(repeating.is_null());
  EXPECT_TRUE(repeating);
  OnceClosure once =
      repeating;  // a RepeatingCallback converts to a OnceCallback
  std::move(once).Run();
  // Run() moved the state out of once, while repeating still holds its own reference and can run
  // again.
  EXPECT_TRUE(once.is_null());
  repeating.Run();
  // One run through once and one through repeating, both on the same bound pointer.
  EXPECT_EQ(runs, 2);
  repeating.Reset();
  EXPECT_TRUE(repeating.is_null());

  // A callback may be bound again, with more arguments.
  OnceCallback<int()> nested = BindOnce(BindOnce(&Add), 20, 22);
  // The inner callback has two open parameters, and the outer bind fills both: 20 + 22 = 42.
  EXPECT_EQ(std::move(nested).Run(), 42);
  RepeatingCallback<int(int)> nested_repeating =
      BindRepeating(BindRepeating(&Add), 1);
  EXPECT_EQ(nested_repeating.Run(1), 2);
}

TEST(BindTest, CallbackMayDestroyItselfWhileRunning) {
  struct Holder {
    RepeatingClosure cb;
  };
  // The callback is stored inside the object it will destroy, so resetting holder also destroys
  // the callback.
  auto holder = std::make_unique<Holder>();
  auto tracked = std::make_shared<int>(1);
  std::weak_ptr<int> watch = tracked;
  holder->cb = BindRepeating(
      [](std::unique_ptr<Holder>* h, std::shared_ptr<int> alive) {
        h->reset();            // destroys the callback that is running
        EXPECT_EQ(*alive, 1);  // its bound arguments are still valid
      },
      &holder, std::move(tracked));
  // Run() holds its own reference to the state, so the functor and its arguments outlast the
  // callback object.
  holder->cb.Run();
  EXPECT_EQ(holder, nullptr);
  // tracked was moved into the bind, so the state and the parameter copy were the last owners, and
  // both are gone once Run() returns.
  EXPECT_TRUE(watch.expired());
}

TEST(BindTest, DoNothingAndNullCallback) {
  OnceCallback<void(int, const std::string&)> nothing = DoNothing();
  std::move(nothing).Run(1, "x");
  RepeatingCallback<void(std::unique_ptr<int>)> nothing_repeating = DoNothing();
  // The do-nothing callback also accepts a move-only argument.
  nothing_repeating.Run(std::make_unique<int>(1));
  OnceCallback<int(int)> null_once = NullCallback();
  EXPECT_TRUE(null_once.is_null());
  RepeatingClosure null_repeating = NullCallback();
  EXPECT_TRUE(null_repeating.is_null());
}

TEST(BindDeathTest, RunningNullCallbackCrashes) {
  RepeatingClosure null_closure;
  // EXPECT_DEATH runs the statement in a child process and matches the text against its error
  // output, so the CHECK failure does not end the test run.
  EXPECT_DEATH(null_closure.Run(), "null RepeatingCallback");
}

}  // namespace
}  // namespace base
