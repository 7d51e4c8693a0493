// Type-erased state behind base::OnceCallback and base::RepeatingCallback
// (internal to base).
#ifndef BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
#define BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_

#include <type_traits>

namespace base::internal {

template <typename Signature>
class CallbackState;

// One bound functor with its bound arguments. States made by BindOnce move the
// bound arguments into the call; states made by BindRepeating pass them as
// lvalues, so they may run many times (also when a OnceCallback was made from a
// RepeatingCallback and shares its state).
template <typename R, typename... Args>
class CallbackState<R(Args...)> {
 public:
  CallbackState() = default;
  CallbackState(const CallbackState&) = delete;
  CallbackState& operator=(const CallbackState&) = delete;
  virtual ~CallbackState() = default;

  virtual R Run(std::add_rvalue_reference_t<Args>... args) = 0;

  // True when the call would certainly be dropped (its WeakPtr receiver is
  // invalid). Only meaningful on the receiver's sequence.
  virtual bool IsCancelled() const = 0;
  // False when the call will certainly be dropped; callable on any sequence.
  virtual bool MaybeValid() const = 0;
};

template <typename T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace base::internal

#endif  // BASE_FUNCTIONAL_CALLBACK_INTERNAL_H_
