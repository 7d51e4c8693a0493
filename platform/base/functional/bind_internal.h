// The machinery behind base::BindOnce/BindRepeating (internal to base): works
// out the unbound signature of a functor with some leading arguments bound,
// stores the functor and the bound arguments, and calls them. Functors:
// function pointers, member function pointers (the receiver is the first bound
// argument), lambdas and other function objects (with or without captures), and
// callbacks.
#ifndef BASE_FUNCTIONAL_BIND_INTERNAL_H_
#define BASE_FUNCTIONAL_BIND_INTERNAL_H_

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/functional/callback.h"
#include "base/functional/callback_internal.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"

namespace base::internal {

// Carries a parameter pack as a single type, so that the templates below can match it and take it
// apart.
template <typename... Ts>
struct TypeList {};

// Removes the first N types, one per recursion step: DropTypes<1, TypeList<int, int>> goes to
// DropTypes<0, TypeList<int>> and ends as TypeList<int>. When N exceeds the length no definition
// matches and compilation fails.
template <size_t N, typename List>
struct DropTypes;
template <typename... Ts>
struct DropTypes<0, TypeList<Ts...>> {
  using Type = TypeList<Ts...>;
};
// Without the N > 0 constraint, a zero count with a non-empty list would match this specialization
// and the one above, and the choice would be ambiguous.
template <size_t N, typename T, typename... Ts>
requires(N > 0) struct DropTypes<N, TypeList<T, Ts...>> {
  using Type = typename DropTypes<N - 1, TypeList<Ts...>>::Type;
};

// The reverse of SignatureParts: puts a return type and a parameter list back together as
// R(Args...).
template <typename R, typename List>
struct MakeFunctionType;
template <typename R, typename... Args>
struct MakeFunctionType<R, TypeList<Args...>> {
  using Type = R(Args...);
};

template <typename Signature>
struct SignatureParts;
template <typename R, typename... Args>
struct SignatureParts<R(Args...)> {
  using Return = R;
  using Params = TypeList<Args...>;
  static constexpr size_t kArity = sizeof...(Args);
};

// Yields void for an empty pack, so BindHelper can ask about the first bound argument even when
// nothing is bound; void is neither a WeakPtr nor a pointer.
template <typename... Ts>
struct FirstType {
  using Type = void;
};
template <typename T, typename... Ts>
struct FirstType<T, Ts...> {
  using Type = T;
};

// Bound-argument wrappers (made by base::Unretained and base::Owned).
template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* o) : ptr_(o) {}
  T* get() const { return ptr_; }

 private:
  T* ptr_;
};

// Move-only because of the unique_ptr it holds. get() keeps ownership here, so a repeating
// callback can pass the same pointer on every run, and the object is deleted when the bound state
// is destroyed.
template <typename T, typename Deleter = std::default_delete<T>>
class OwnedWrapper {
 public:
  explicit OwnedWrapper(T* o) : ptr_(o) {}
  explicit OwnedWrapper(std::unique_ptr<T, Deleter>&& ptr)
      : ptr_(std::move(ptr)) {}
  T* get() const { return ptr_.get(); }

 private:
  std::unique_ptr<T, Deleter> ptr_;
};

// Matches WeakPtr<T> itself, not a reference to it or a const one, so the type has to be decayed
// first, as BindHelper does with FirstBound.
template <typename T>
struct IsWeakPtr : std::false_type {};
template <typename T>
struct IsWeakPtr<WeakPtr<T>> : std::true_type {};

// Turns a stored bound argument into what the functor receives.
template <typename T>
struct BoundArgUnwrapper {
  // Keeps the value category it is given: an rvalue from a once state can be moved into the
  // functor, an lvalue from a repeating state stays in place. A std::reference_wrapper also passes
  // through here and converts to a reference at the call.
  template <typename U>
  static U&& Unwrap(U&& u) {
    return std::forward<U>(u);
  }
};
template <typename T>
struct BoundArgUnwrapper<UnretainedWrapper<T>> {
  static T* Unwrap(const UnretainedWrapper<T>& w) { return w.get(); }
};
template <typename T, typename D>
struct BoundArgUnwrapper<OwnedWrapper<T, D>> {
  static T* Unwrap(const OwnedWrapper<T, D>& w) { return w.get(); }
};

// The object a method is called on.
template <typename T>
T* ReceiverPtr(T* p) {
  // Serves Unretained and Owned receivers, already unwrapped to T*, and receivers supplied at run
  // time, since a method's RunType starts with the object pointer.
  return p;
}
template <typename T>
T* ReceiverPtr(const scoped_refptr<T>& p) {
  return p.get();
}
// For a weak call, RunImpl has tested the pointer before control gets here.
template <typename T>
T* ReceiverPtr(const WeakPtr<T>& p) {
  return p.get();
}
template <typename T, RawPtrTraits Traits>
T* ReceiverPtr(const raw_ptr<T, Traits>& p) {
  return p.get();
}

// Describes a decayed functor type. RunType is its signature as a plain function type, and the
// flags pick the branch in InvokeFunctor() and in BindHelper::IsNull(). The primary template has
// no definition, so binding an unsupported type does not compile.
template <typename F>
struct FunctorTraits;

template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...)> {
  using RunType = R(Args...);
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsOnceCallback = false;
  static constexpr bool kIsRepeatingCallback = false;
  static constexpr bool kIsNullable = true;
};
// noexcept is part of a function's type since C++17, so such pointers need a specialization of
// their own; it inherits everything from the plain form.
template <typename R, typename... Args>
struct FunctorTraits<R (*)(Args...) noexcept> : FunctorTraits<R (*)(Args...)> {
};

// The receiver becomes the first parameter: void (C::*)(int) gives void(C*, int). Binding the
// receiver then drops one parameter like any other bound argument.
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...)> {
  using RunType = R(C*, Args...);
  static constexpr bool kIsMethod = true;
  static constexpr bool kIsOnceCallback = false;
  static constexpr bool kIsRepeatingCallback = false;
  static constexpr bool kIsNullable = true;
};
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...) noexcept>
    : FunctorTraits<R (C::*)(Args...)> {};
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...) const> {
  using RunType = R(const C*, Args...);
  static constexpr bool kIsMethod = true;
  static constexpr bool kIsOnceCallback = false;
  static constexpr bool kIsRepeatingCallback = false;
  static constexpr bool kIsNullable = true;
};
template <typename R, typename C, typename... Args>
struct FunctorTraits<R (C::*)(Args...) const noexcept>
    : FunctorTraits<R (C::*)(Args...) const> {};

// The once flag makes InvokeFunctor() run the callback as an rvalue and makes BindHelper refuse it
// in BindRepeating.
template <typename R, typename... Args>
struct FunctorTraits<OnceCallback<R(Args...)>> {
  using RunType = R(Args...);
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsOnceCallback = true;
  static constexpr bool kIsRepeatingCallback = false;
  static constexpr bool kIsNullable = true;
};
template <typename R, typename... Args>
struct FunctorTraits<RepeatingCallback<R(Args...)>> {
  using RunType = R(Args...);
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsOnceCallback = false;
  static constexpr bool kIsRepeatingCallback = true;
  static constexpr bool kIsNullable = true;
};

// Takes the signature from the type of an operator(). Unlike FunctorTraits for methods it leaves
// the class out, because the function object is the functor and not an argument.
template <typename M>
struct CallOperatorTraits;
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...)> {
  using RunType = R(Args...);
  static constexpr bool kIsConst = false;
};
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...) noexcept>
    : CallOperatorTraits<R (C::*)(Args...)> {};
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...) const> {
  using RunType = R(Args...);
  static constexpr bool kIsConst = true;
};
template <typename R, typename C, typename... Args>
struct CallOperatorTraits<R (C::*)(Args...) const noexcept>
    : CallOperatorTraits<R (C::*)(Args...) const> {};

// Taking the address fails when operator() is overloaded or a template, so generic lambdas do not
// satisfy this and cannot be bound.
template <typename F>
concept HasSingleCallOperator = requires {
  &F::operator();
};

// Lambdas (with or without captures) and other function objects with one
// operator().
template <typename F>
requires HasSingleCallOperator<F>
struct FunctorTraits<F> {
  using RunType =
      typename CallOperatorTraits<decltype(&F::operator())>::RunType;
  static constexpr bool kIsMethod = false;
  static constexpr bool kIsOnceCallback = false;
  static constexpr bool kIsRepeatingCallback = false;
  static constexpr bool kIsNullable = false;
  static constexpr bool kHasConstCallOperator =
      CallOperatorTraits<decltype(&F::operator())>::kIsConst;
};

// The receiver stays owned by the caller during the call, as it is taken by reference.
// decltype(auto) lets a method that returns a reference return it unchanged.
template <typename Method, typename Receiver, typename... Rest>
decltype(auto) InvokeMethod(Method method,
                            Receiver&& receiver,
                            Rest&&... rest) {
  return (ReceiverPtr(receiver)->*method)(std::forward<Rest>(rest)...);
}

// Decaying matters because Functor is deduced as a reference for lvalues, and FunctorTraits is
// specialized only for plain types.
template <typename Functor, typename... RunArgs>
decltype(auto) InvokeFunctor(Functor&& functor, RunArgs&&... args) {
  using Traits = FunctorTraits<std::decay_t<Functor>>;
  if constexpr (Traits::kIsMethod) {
    return InvokeMethod(functor, std::forward<RunArgs>(args)...);
  } else if constexpr (Traits::kIsOnceCallback) {
    // OnceCallback::Run() compiles only on an rvalue, and it empties the callback.
    return std::move(functor).Run(std::forward<RunArgs>(args)...);
  } else if constexpr (Traits::kIsRepeatingCallback) {
    return functor.Run(std::forward<RunArgs>(args)...);
  } else {
    return std::forward<Functor>(functor)(std::forward<RunArgs>(args)...);
  }
}

template <bool kIsOnce,
          bool kIsWeakCall,
          typename Functor,
          typename RunType,
          typename... Bound>
class BindState;

// Stores the functor and its bound arguments behind the CallbackState interface, which depends
// only on the unbound signature. Callbacks can therefore hold any functor with any bound arguments
// through one pointer type.
template <bool kIsOnce,
          bool kIsWeakCall,
          typename Functor,
          typename R,
          typename... Unbound,
          typename... Bound>
class BindState<kIsOnce, kIsWeakCall, Functor, R(Unbound...), Bound...> final
    : public CallbackState<R(Unbound...)> {
 public:
  template <typename F, typename... B>
  explicit BindState(F&& functor, B&&... bound)
      : functor_(std::forward<F>(functor)), bound_(std::forward<B>(bound)...) {}

  // By-value parameters cross the virtual call as rvalue references, which saves a move and lets
  // move-only types through; an lvalue reference parameter stays an lvalue reference.
  R Run(std::add_rvalue_reference_t<Unbound>... unbound) override {
    return RunImpl(std::index_sequence_for<Bound...>(),
                   std::forward<Unbound>(unbound)...);
  }

  bool IsCancelled() const override {
    if constexpr (kIsWeakCall) {
      return !std::get<0>(bound_);
    } else {
      // Only a WeakPtr used as a method's receiver can cancel a call; one bound as an ordinary
      // argument does not.
      return false;
    }
  }

  bool MaybeValid() const override {
    if constexpr (kIsWeakCall) {
      return std::get<0>(bound_).MaybeValid();
    } else {
      return true;
    }
  }

 private:
  template <size_t... I>
  R RunImpl(std::index_sequence<I...>,
            std::add_rvalue_reference_t<Unbound>... unbound) {
    if constexpr (kIsWeakCall) {
      // The receiver is gone: the call is dropped.
      if (!std::get<0>(bound_)) {
        // A bare return compiles because BindHelper requires weak calls to return void.
        return;
      }
    }
    // The choice belongs to the state, not to the callback that holds it. A RepeatingCallback
    // converted to a OnceCallback still has a repeating state, so running it does not use up
    // values that other copies share.
    if constexpr (kIsOnce) {
      return InvokeFunctor(
          std::move(functor_),
          BoundArgUnwrapper<Bound>::Unwrap(std::move(std::get<I>(bound_)))...,
          std::forward<Unbound>(unbound)...);
    } else {
      // Everything is passed as an lvalue, so a functor that takes a bound argument by value gets
      // a copy and the stored value remains for the next run.
      return InvokeFunctor(
          functor_, BoundArgUnwrapper<Bound>::Unwrap(std::get<I>(bound_))...,
          std::forward<Unbound>(unbound)...);
    }
  }

  Functor functor_;
  // Element 0 is the receiver when a method is bound; the weak checks rely on this.
  std::tuple<Bound...> bound_;
};

// Does the compile-time work for BindOnce and BindRepeating. For int(int, int) with one argument
// bound, kArity is 2, one type is dropped, UnboundRunType is int(int), and State stores the
// decayed functor and argument.
template <bool kIsOnce, typename Functor, typename... BoundArgs>
struct BindHelper {
  using FunctorType = std::decay_t<Functor>;
  using Traits = FunctorTraits<FunctorType>;
  using Parts = SignatureParts<typename Traits::RunType>;
  // Binding all the parameters is allowed and leaves R().
  static_assert(sizeof...(BoundArgs) <= Parts::kArity,
                "More arguments bound than the functor takes");
  using UnboundRunType = typename MakeFunctionType<
      typename Parts::Return,
      typename DropTypes<sizeof...(BoundArgs),
                         typename Parts::Params>::Type>::Type;
  using FirstBound = std::decay_t<typename FirstType<BoundArgs...>::Type>;
  static constexpr bool kIsWeakCall =
      Traits::kIsMethod && IsWeakPtr<FirstBound>::value;

  // The first run would empty the stored OnceCallback, leaving nothing for a second.
  static_assert(kIsOnce || !Traits::kIsOnceCallback,
                "BindRepeating cannot bind a OnceCallback; use BindOnce");
  // A dropped call has no value to return.
  static_assert(!kIsWeakCall || std::is_void_v<typename Parts::Return>,
                "Methods bound to a WeakPtr receiver must return void");
  // Applies to receivers only: raw pointers remain allowed as other arguments. Unretained() passes
  // because its wrapper is a class, not a pointer.
  static_assert(!(Traits::kIsMethod && std::is_pointer_v<FirstBound>),
                "Receivers may not be raw pointers. Use base::Unretained() "
                "when the object is "
                "known to outlive the callback, or a WeakPtr.");

  using State = BindState<kIsOnce,
                          kIsWeakCall,
                          FunctorType,
                          UnboundRunType,
                          std::decay_t<BoundArgs>...>;

  // Takes a const reference, so the check leaves the functor intact for the caller to forward into
  // the state afterwards.
  static bool IsNull(const FunctorType& functor) {
    if constexpr (Traits::kIsOnceCallback || Traits::kIsRepeatingCallback) {
      return functor.is_null();
    } else if constexpr (Traits::kIsNullable) {
      return functor == nullptr;
    } else {
      return false;
    }
  }
};

}  // namespace base::internal

#endif  // BASE_FUNCTIONAL_BIND_INTERNAL_H_
