// Mirrors the platform's base::test::TestFuture<Types...>: receives the
// arguments of a callback and lets the test wait for them. Get()/Take()/Wait()
// run the current thread's RunLoop until the value arrives (under mock time the
// loop also moves the clock; the RunLoop timeout fails a test that waits in
// vain). The callbacks may be run on any thread: off the future's sequence they
// post the value to it. Setting a value twice without Take()/Clear() in between
// is a CHECK failure.
#ifndef BASE_TEST_TEST_FUTURE_H_
#define BASE_TEST_TEST_FUTURE_H_

#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"

namespace base::test {

template <typename... Types>
class TestFuture {
 public:
  using TupleType = std::tuple<std::decay_t<Types>...>;

  static_assert(sizeof...(Types) > 0,
                "use TestFuture<void> for callbacks without arguments");

  TestFuture() : task_runner_(SequencedTaskRunner::GetCurrentDefault()) {}
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;
  ~TestFuture() = default;

  bool IsReady() const { return values_.has_value(); }

  // Runs the loop until the value is there; false if the RunLoop timeout hit
  // first.
  [[nodiscard]] bool Wait() {
    if (IsReady()) {
      return true;
    }
    RunLoop run_loop;
    quit_closure_ = run_loop.QuitClosure();
    run_loop.Run();
    quit_closure_.Reset();
    return IsReady();
  }

  // The value (the only argument, or a tuple of all of them); waits for it
  // first.
  const auto& Get() {
    CHECK(Wait()) << "Waiting for a TestFuture's value failed";
    if constexpr (sizeof...(Types) == 1) {
      return std::get<0>(*values_);
    } else {
      return *values_;
    }
  }

  template <size_t I>
  const auto& Get() {
    CHECK(Wait()) << "Waiting for a TestFuture's value failed";
    return std::get<I>(*values_);
  }

  // Moves the value out; the future is empty again afterwards.
  auto Take() {
    CHECK(Wait()) << "Waiting for a TestFuture's value failed";
    TupleType values = std::move(*values_);
    values_.reset();
    if constexpr (sizeof...(Types) == 1) {
      return std::get<0>(std::move(values));
    } else {
      return values;
    }
  }

  void Clear() { values_.reset(); }

  OnceCallback<void(Types...)> GetCallback() { return GetRepeatingCallback(); }

  RepeatingCallback<void(Types...)> GetRepeatingCallback() {
    return BindRepeating(
        [](scoped_refptr<SequencedTaskRunner> task_runner,
           WeakPtr<TestFuture> future, Types... values) {
          TupleType tuple(std::forward<Types>(values)...);
          if (task_runner->RunsTasksInCurrentSequence()) {
            if (future) {
              future->SetValueTuple(std::move(tuple));
            }
            return;
          }
          task_runner->PostTask(FROM_HERE, BindOnce(&TestFuture::SetValueTuple,
                                                    future, std::move(tuple)));
        },
        task_runner_, weak_ptr_factory_.GetWeakPtr());
  }

  void SetValue(Types... values) {
    SetValueTuple(TupleType(std::forward<Types>(values)...));
  }

 private:
  void SetValueTuple(TupleType values) {
    CHECK(!values_.has_value())
        << "A TestFuture's value was set twice; Take() or Clear() it first";
    values_.emplace(std::move(values));
    if (quit_closure_) {
      quit_closure_.Run();
    }
  }

  const scoped_refptr<SequencedTaskRunner> task_runner_;
  std::optional<TupleType> values_;
  RepeatingClosure quit_closure_;
  WeakPtrFactory<TestFuture> weak_ptr_factory_{this};
};

// For callbacks without arguments.
template <>
class TestFuture<void> {
 public:
  TestFuture() = default;
  TestFuture(const TestFuture&) = delete;
  TestFuture& operator=(const TestFuture&) = delete;

  bool IsReady() const { return implementation_.IsReady(); }
  [[nodiscard]] bool Wait() { return implementation_.Wait(); }
  // Waits for the callback; returns true once it ran.
  bool Get() {
    implementation_.Get();
    return true;
  }
  bool Take() {
    implementation_.Take();
    return true;
  }
  void Clear() { implementation_.Clear(); }

  OnceClosure GetCallback() { return GetRepeatingCallback(); }
  RepeatingClosure GetRepeatingCallback() {
    return BindRepeating(implementation_.GetRepeatingCallback(), true);
  }
  void SetValue() { implementation_.SetValue(true); }

 private:
  TestFuture<bool> implementation_;
};

}  // namespace base::test

#endif  // BASE_TEST_TEST_FUTURE_H_
