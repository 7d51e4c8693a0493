// Mirrors the platform's base/functional/callback_helpers.h: base::DoNothing()
// (converts to a callback of any void signature that does nothing) and
// base::NullCallback() (converts to a null callback of any signature). Leaves
// out ScopedClosureRunner, SplitOnceCallback and the other helpers.
#ifndef BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
#define BASE_FUNCTIONAL_CALLBACK_HELPERS_H_

#include "base/functional/bind.h"
#include "base/functional/callback.h"

namespace base {

class DoNothing {
 public:
  template <typename... Args>
  operator OnceCallback<void(Args...)>() const {  // NOLINT(runtime/explicit)
    return Once<Args...>();
  }
  template <typename... Args>
  operator RepeatingCallback<void(Args...)>()
      const {  // NOLINT(runtime/explicit)
    return Repeatedly<Args...>();
  }

  template <typename... Args>
  static OnceCallback<void(Args...)> Once() {
    return BindOnce([](Args...) {});
  }
  template <typename... Args>
  static RepeatingCallback<void(Args...)> Repeatedly() {
    return BindRepeating([](Args...) {});
  }

  template <typename... Args>
  void operator()(Args&&...) const {}
};

class NullCallback {
 public:
  template <typename R, typename... Args>
  operator OnceCallback<R(Args...)>() const {  // NOLINT(runtime/explicit)
    return OnceCallback<R(Args...)>();
  }
  template <typename R, typename... Args>
  operator RepeatingCallback<R(Args...)>() const {  // NOLINT(runtime/explicit)
    return RepeatingCallback<R(Args...)>();
  }
};

}  // namespace base

#endif  // BASE_FUNCTIONAL_CALLBACK_HELPERS_H_
