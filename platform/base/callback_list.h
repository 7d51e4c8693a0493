// Mirrors the platform's base::RepeatingCallbackList<Sig> and
// base::OnceCallbackList<Sig> with base::CallbackListSubscription: Add()
// registers a callback and returns a subscription whose destruction removes it.
// Removal during Notify() is safe (a removed callback is not run afterwards in
// that notification); callbacks added during Notify() run in that notification;
// a subscription may outlive its list; the list may be destroyed by one of its
// callbacks. A OnceCallbackList runs each callback once and then drops it.
// Single-sequence, as in the platform. Leaves out AddUnsafe().
#ifndef BASE_CALLBACK_LIST_H_
#define BASE_CALLBACK_LIST_H_

#include <algorithm>
#include <list>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"

namespace base {

namespace internal {
template <typename CallbackListImpl>
class CallbackListBase;
}  // namespace internal

template <typename Signature>
class OnceCallbackList;
template <typename Signature>
class RepeatingCallbackList;

using OnceClosureList = OnceCallbackList<void()>;
using RepeatingClosureList = RepeatingCallbackList<void()>;

// Removes its callback from its list when destroyed (or assigned over).
// Movable.
class CallbackListSubscription {
 public:
  CallbackListSubscription() = default;
  CallbackListSubscription(CallbackListSubscription&& other) noexcept = default;
  CallbackListSubscription& operator=(
      CallbackListSubscription&& other) noexcept {
    if (this != &other) {
      Run();
      closure_ = std::move(other.closure_);
    }
    return *this;
  }
  ~CallbackListSubscription() { Run(); }

  explicit operator bool() const { return !!closure_; }

 private:
  template <typename T>
  friend class internal::CallbackListBase;

  explicit CallbackListSubscription(OnceClosure closure)
      : closure_(std::move(closure)) {}

  void Run() {
    if (closure_) {
      std::move(closure_).Run();
    }
  }

  OnceClosure closure_;
};

namespace internal {

template <typename T>
struct CallbackListTraits;

template <typename Signature>
struct CallbackListTraits<OnceCallbackList<Signature>> {
  using CallbackType = OnceCallback<Signature>;
  static constexpr bool kIsOnce = true;
};

template <typename Signature>
struct CallbackListTraits<RepeatingCallbackList<Signature>> {
  using CallbackType = RepeatingCallback<Signature>;
  static constexpr bool kIsOnce = false;
};

template <typename CallbackListImpl>
class CallbackListBase {
 public:
  using CallbackType =
      typename CallbackListTraits<CallbackListImpl>::CallbackType;
  using Iterator = typename std::list<CallbackType>::iterator;

  CallbackListBase() = default;
  CallbackListBase(const CallbackListBase&) = delete;
  CallbackListBase& operator=(const CallbackListBase&) = delete;
  ~CallbackListBase() = default;

  [[nodiscard]] CallbackListSubscription Add(CallbackType cb) {
    DCHECK(!cb.is_null());
    Iterator it = callbacks_.insert(callbacks_.end(), std::move(cb));
    // Bound to a WeakPtr: a subscription destroyed after the list does nothing.
    return CallbackListSubscription(BindOnce(
        &CallbackListBase::CancelCallback, weak_ptr_factory_.GetWeakPtr(), it));
  }

  // Runs whenever a callback is removed from the list (after the notification,
  // for removals made during one). It may destroy the list.
  void set_removal_callback(const RepeatingClosure& removal_callback) {
    removal_callback_ = removal_callback;
  }

  bool empty() const {
    return std::all_of(callbacks_.begin(), callbacks_.end(),
                       [](const CallbackType& cb) { return cb.is_null(); });
  }

  template <typename... RunArgs>
  void Notify(RunArgs&&... args) {
    if (empty()) {
      return;
    }
    WeakPtr<CallbackListBase> weak_this = weak_ptr_factory_.GetWeakPtr();
    ++notify_depth_;
    // Cancelled callbacks are nulled rather than erased while notifying, so the
    // iterator stays valid; callbacks added meanwhile are appended and reached
    // by this loop.
    auto next_valid = [this](Iterator it) {
      return std::find_if_not(it, callbacks_.end(), [](const CallbackType& cb) {
        return cb.is_null();
      });
    };
    for (Iterator it = next_valid(callbacks_.begin()); it != callbacks_.end();
         it = next_valid(it)) {
      static_cast<CallbackListImpl*>(this)->RunCallback(it, args...);
      if (!weak_this) {
        return;  // a callback destroyed the list
      }
      it = static_cast<CallbackListImpl*>(this)->NextAfterRun(it);
    }
    if (--notify_depth_ > 0) {
      return;
    }
    const size_t erased = std::erase_if(
        callbacks_, [](const CallbackType& cb) { return cb.is_null(); });
    if (removal_callback_ &&
        (erased > 0 || CallbackListTraits<CallbackListImpl>::kIsOnce)) {
      removal_callback_.Run();  // may destroy the list
    }
  }

 protected:
  std::list<CallbackType> callbacks_;

 private:
  void CancelCallback(const Iterator& it) {
    if (static_cast<CallbackListImpl*>(this)->CancelNullCallback(it)) {
      return;
    }
    if (notify_depth_ > 0) {
      it->Reset();
    } else {
      callbacks_.erase(it);
      if (removal_callback_) {
        removal_callback_.Run();
      }
    }
  }

  int notify_depth_ = 0;
  RepeatingClosure removal_callback_;
  WeakPtrFactory<CallbackListBase> weak_ptr_factory_{this};
};

}  // namespace internal

template <typename Signature>
class OnceCallbackList
    : public internal::CallbackListBase<OnceCallbackList<Signature>> {
 private:
  friend class internal::CallbackListBase<OnceCallbackList>;
  using Iterator =
      typename internal::CallbackListBase<OnceCallbackList>::Iterator;

  template <typename... RunArgs>
  void RunCallback(Iterator it, RunArgs&&... args) {
    // The spent callback moves to a side list so its subscription's iterator
    // stays valid.
    null_callbacks_.splice(null_callbacks_.end(), this->callbacks_, it);
    std::move(*it).Run(std::forward<RunArgs>(args)...);
  }

  // Where the search for the next callback to run continues: every callback
  // before it has left the list or is null, so the search restarts at the front
  // (which also reaches callbacks added meanwhile).
  Iterator NextAfterRun(Iterator) { return this->callbacks_.begin(); }

  bool CancelNullCallback(const Iterator& it) {
    if (it->is_null()) {
      null_callbacks_.erase(it);
      return true;
    }
    return false;
  }

  std::list<OnceCallback<Signature>> null_callbacks_;
};

template <typename Signature>
class RepeatingCallbackList
    : public internal::CallbackListBase<RepeatingCallbackList<Signature>> {
 private:
  friend class internal::CallbackListBase<RepeatingCallbackList>;
  using Iterator =
      typename internal::CallbackListBase<RepeatingCallbackList>::Iterator;

  template <typename... RunArgs>
  void RunCallback(Iterator it, RunArgs&&... args) {
    it->Run(std::forward<RunArgs>(args)...);
  }

  // Nodes are not erased while notifying, so |it| is still in the list after
  // its run (perhaps null); its successor is looked up only now, which reaches
  // callbacks appended meanwhile.
  Iterator NextAfterRun(Iterator it) { return std::next(it); }

  bool CancelNullCallback(const Iterator&) { return false; }
};

}  // namespace base

#endif  // BASE_CALLBACK_LIST_H_
