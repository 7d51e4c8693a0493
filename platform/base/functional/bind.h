// Mirrors the platform's base::BindOnce and base::BindRepeating: bind a functor
// and its leading arguments into a OnceCallback or RepeatingCallback of the
// remaining ones (partial application). Functors: free functions, member
// functions (receiver first: base::Unretained(this), a WeakPtr, or a
// scoped_refptr), lambdas with or without captures and other function objects,
// and callbacks. A member call bound to a WeakPtr is dropped when the WeakPtr
// is invalid at call time; such methods return void. Bound arguments are moved
// (or copied) in; BindOnce moves them into the call, BindRepeating passes them
// as lvalues; std::ref/std::cref bind by reference. Leaves out base::Passed,
// base::RetainedRef and the raw-pointer argument checks (raw-pointer receivers
// are still refused).
#ifndef BASE_FUNCTIONAL_BIND_H_
#define BASE_FUNCTIONAL_BIND_H_

#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind_internal.h"
#include "base/functional/callback.h"

namespace base {

template <typename Functor, typename... Args>
auto BindOnce(Functor&& functor, Args&&... args) {
  using Helper = internal::BindHelper<true, Functor, Args...>;
  CHECK(!Helper::IsNull(functor)) << "binding a null functor";
  return OnceCallback<typename Helper::UnboundRunType>(
      std::make_shared<typename Helper::State>(std::forward<Functor>(functor),
                                               std::forward<Args>(args)...));
}

template <typename Functor, typename... Args>
auto BindRepeating(Functor&& functor, Args&&... args) {
  using Helper = internal::BindHelper<false, Functor, Args...>;
  CHECK(!Helper::IsNull(functor)) << "binding a null functor";
  return RepeatingCallback<typename Helper::UnboundRunType>(
      std::make_shared<typename Helper::State>(std::forward<Functor>(functor),
                                               std::forward<Args>(args)...));
}

// Binds a pointer without taking ownership or any reference; the caller
// guarantees the object outlives every run of the callback.
template <typename T>
internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}
template <typename T, RawPtrTraits Traits>
internal::UnretainedWrapper<T> Unretained(const raw_ptr<T, Traits>& o) {
  return internal::UnretainedWrapper<T>(o.get());
}

// Hands ownership of the object to the callback; the functor receives a raw
// pointer and the object is deleted with the callback's bound state.
template <typename T>
internal::OwnedWrapper<T> Owned(T* o) {
  return internal::OwnedWrapper<T>(o);
}
template <typename T, typename Deleter>
internal::OwnedWrapper<T, Deleter> Owned(std::unique_ptr<T, Deleter>&& ptr) {
  return internal::OwnedWrapper<T, Deleter>(std::move(ptr));
}

}  // namespace base

#endif  // BASE_FUNCTIONAL_BIND_H_
