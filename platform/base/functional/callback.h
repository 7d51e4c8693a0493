// Mirrors the platform's base::OnceCallback<R(Args...)> and
// base::RepeatingCallback<R(Args...)>: type-erased, bound functions (made by
// base::BindOnce/BindRepeating in base/functional/bind.h). A OnceCallback is
// move-only and runs at most once, as std::move(cb).Run(...); a
// RepeatingCallback is copyable (copies share the bound state) and runs any
// number of times. Running a null callback is a CHECK failure. Leaves out
// Then(), comparison and the pointer-safety checks.
#ifndef BASE_FUNCTIONAL_CALLBACK_H_
#define BASE_FUNCTIONAL_CALLBACK_H_

#include <cstddef>
#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/callback_forward.h"
#include "base/functional/callback_internal.h"

namespace base {

template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using State = internal::CallbackState<R(Args...)>;

  constexpr OnceCallback() = default;
  OnceCallback(std::nullptr_t) = delete;

  // Used by the bind machinery.
  explicit OnceCallback(std::shared_ptr<State> state)
      : state_(std::move(state)) {}

  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;

  // A RepeatingCallback converts implicitly; the two then share the bound
  // state.
  OnceCallback(RepeatingCallback<RunType> other)  // NOLINT(runtime/explicit)
      : state_(std::move(other).TakeStateForConversion()) {}
  OnceCallback& operator=(RepeatingCallback<RunType> other) {
    state_ = std::move(other).TakeStateForConversion();
    return *this;
  }

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  bool IsCancelled() const {
    CHECK(state_);
    return state_->IsCancelled();
  }
  bool MaybeValid() const {
    CHECK(state_);
    return state_->MaybeValid();
  }

  R Run(Args... args) && {
    CHECK(state_) << "running a null OnceCallback";
    // The state leaves the callback first, so the callback may be destroyed or
    // reassigned while it runs; the bound arguments live until the call
    // returns.
    std::shared_ptr<State> state = std::move(state_);
    return state->Run(std::forward<Args>(args)...);
  }

  R Run(Args... args) const& {
    static_assert(internal::kAlwaysFalse<R>,
                  "OnceCallback::Run() may only be invoked on an rvalue, i.e. "
                  "std::move(callback).Run().");
    return std::move(*const_cast<OnceCallback*>(this))
        .Run(std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<State> state_;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);
  using State = internal::CallbackState<R(Args...)>;

  constexpr RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) = delete;

  // Used by the bind machinery.
  explicit RepeatingCallback(std::shared_ptr<State> state)
      : state_(std::move(state)) {}

  RepeatingCallback(const RepeatingCallback&) = default;
  RepeatingCallback& operator=(const RepeatingCallback&) = default;
  RepeatingCallback(RepeatingCallback&&) noexcept = default;
  RepeatingCallback& operator=(RepeatingCallback&&) noexcept = default;

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  bool IsCancelled() const {
    CHECK(state_);
    return state_->IsCancelled();
  }
  bool MaybeValid() const {
    CHECK(state_);
    return state_->MaybeValid();
  }

  R Run(Args... args) const& {
    CHECK(state_) << "running a null RepeatingCallback";
    // Keeps the state alive if the callback is reset or destroyed while it
    // runs.
    std::shared_ptr<State> state = state_;
    return state->Run(std::forward<Args>(args)...);
  }

  R Run(Args... args) && {
    CHECK(state_) << "running a null RepeatingCallback";
    std::shared_ptr<State> state = std::move(state_);
    return state->Run(std::forward<Args>(args)...);
  }

 private:
  friend class OnceCallback<R(Args...)>;

  std::shared_ptr<State> TakeStateForConversion() && {
    return std::move(state_);
  }

  std::shared_ptr<State> state_;
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_H_
