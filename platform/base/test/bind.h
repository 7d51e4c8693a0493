// Mirrors the platform's base::BindLambdaForTesting: turns a lambda (captures
// allowed) into a callback: a RepeatingCallback when its call operator is
// const, a OnceCallback when it is mutable.
#ifndef BASE_TEST_BIND_H_
#define BASE_TEST_BIND_H_

#include <type_traits>
#include <utility>

#include "base/functional/bind.h"

namespace base {

template <typename Lambda>
auto BindLambdaForTesting(Lambda&& lambda) {
  using Traits = internal::FunctorTraits<std::decay_t<Lambda>>;
  if constexpr (Traits::kHasConstCallOperator) {
    return BindRepeating(std::forward<Lambda>(lambda));
  } else {
    return BindOnce(std::forward<Lambda>(lambda));
  }
}

}  // namespace base

#endif  // BASE_TEST_BIND_H_
