// Mirrors the platform's base::WeakPtr<T> and base::WeakPtrFactory<T>:
// non-owning pointers that become null once the factory invalidates them
// (explicitly or by being destroyed). A callback bound to a WeakPtr receiver is
// dropped once the pointer is invalid (see base/functional/bind.h).
//
// Threading: the validity flag is atomic and reference-counted, so WeakPtrs may
// be taken, copied, moved and destroyed on any thread. They must be
// dereferenced, and the factory invalidated, on the sequence that owns the
// object; that rule is the caller's (the platform's sequence checks are left
// out). Also left out: SupportsWeakPtr, InvalidateWeakPtrsAndDoom.
#ifndef BASE_MEMORY_WEAK_PTR_H_
#define BASE_MEMORY_WEAK_PTR_H_

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "base/check.h"
#include "base/memory/ref_counted.h"

namespace base {

template <typename T>
class WeakPtr;
template <typename T>
class WeakPtrFactory;

namespace internal {

class WeakReference {
 public:
  class Flag : public RefCountedThreadSafe<Flag> {
   public:
    Flag() = default;

    void Invalidate() { invalid_.store(true, std::memory_order_release); }
    bool IsValid() const { return !invalid_.load(std::memory_order_acquire); }

   private:
    friend class RefCountedThreadSafe<Flag>;
    ~Flag() = default;

    std::atomic<bool> invalid_{false};
  };

  WeakReference() = default;
  explicit WeakReference(const scoped_refptr<Flag>& flag) : flag_(flag) {}
  WeakReference(const WeakReference&) = default;
  WeakReference& operator=(const WeakReference&) = default;
  WeakReference(WeakReference&&) noexcept = default;
  WeakReference& operator=(WeakReference&&) noexcept = default;

  bool IsValid() const { return flag_ && flag_->IsValid(); }
  // May be called on any thread: false means certainly invalid, true means
  // perhaps still valid.
  bool MaybeValid() const { return IsValid(); }
  void Reset() { flag_ = nullptr; }

 private:
  scoped_refptr<const Flag> flag_;
};

class WeakReferenceOwner {
 public:
  WeakReferenceOwner() : flag_(MakeRefCounted<WeakReference::Flag>()) {}
  WeakReferenceOwner(const WeakReferenceOwner&) = delete;
  WeakReferenceOwner& operator=(const WeakReferenceOwner&) = delete;
  ~WeakReferenceOwner() { flag_->Invalidate(); }

  // The flag exists from construction, so handing out references never writes
  // to the owner and may happen on several threads at once.
  WeakReference GetRef() const { return WeakReference(flag_); }

  bool HasRefs() const { return !flag_->HasOneRef(); }

  // Invalidates every reference handed out so far; later ones are valid again.
  void Invalidate() {
    flag_->Invalidate();
    flag_ = MakeRefCounted<WeakReference::Flag>();
  }

 private:
  scoped_refptr<WeakReference::Flag> flag_;
};

}  // namespace internal

template <typename T>
class WeakPtr {
 public:
  WeakPtr() = default;
  WeakPtr(std::nullptr_t) {}  // NOLINT(runtime/explicit)

  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakPtr(const WeakPtr<U>& other)
      : ref_(other.ref_), ptr_(other.ptr_) {}  // NOLINT
  template <typename U>
  requires std::is_convertible_v<U*, T*> WeakPtr(
      WeakPtr<U>&& other)  // NOLINT(runtime/explicit)
      : ref_(std::move(other.ref_)), ptr_(std::exchange(other.ptr_, nullptr)) {}

  WeakPtr(const WeakPtr&) = default;
  WeakPtr& operator=(const WeakPtr&) = default;
  WeakPtr(WeakPtr&& other) noexcept
      : ref_(std::move(other.ref_)), ptr_(std::exchange(other.ptr_, nullptr)) {}
  WeakPtr& operator=(WeakPtr&& other) noexcept {
    ref_ = std::move(other.ref_);
    ptr_ = std::exchange(other.ptr_, nullptr);
    return *this;
  }

  // Null once invalidated.
  T* get() const { return ref_.IsValid() ? ptr_ : nullptr; }

  T& operator*() const {
    CHECK(ref_.IsValid()) << "dereferencing an invalidated WeakPtr";
    return *ptr_;
  }
  T* operator->() const {
    CHECK(ref_.IsValid()) << "dereferencing an invalidated WeakPtr";
    return ptr_;
  }
  explicit operator bool() const { return get() != nullptr; }

  bool MaybeValid() const { return ref_.MaybeValid(); }
  bool WasInvalidated() const { return ptr_ && !ref_.IsValid(); }

  void reset() {
    ref_.Reset();
    ptr_ = nullptr;
  }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <typename U>
  friend class WeakPtr;
  template <typename U>
  friend class WeakPtrFactory;

  WeakPtr(internal::WeakReference ref, T* ptr)
      : ref_(std::move(ref)), ptr_(ptr) {}

  internal::WeakReference ref_;
  T* ptr_ = nullptr;
};

// Hands out WeakPtrs to one object. Make it the last member of the owner, so
// the pointers are invalidated before any other member is destroyed.
template <typename T>
class WeakPtrFactory {
 public:
  explicit WeakPtrFactory(T* ptr) : ptr_(ptr) {}
  WeakPtrFactory(const WeakPtrFactory&) = delete;
  WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;
  ~WeakPtrFactory() = default;

  WeakPtr<const T> GetWeakPtr() const {
    return WeakPtr<const T>(owner_.GetRef(), ptr_);
  }
  WeakPtr<T> GetWeakPtr() requires(!std::is_const_v<T>) {
    return WeakPtr<T>(owner_.GetRef(), ptr_);
  }
  WeakPtr<T> GetMutableWeakPtr() const requires(!std::is_const_v<T>) {
    return WeakPtr<T>(owner_.GetRef(), ptr_);
  }

  // Every WeakPtr handed out so far becomes null; the factory keeps working for
  // new ones.
  void InvalidateWeakPtrs() { owner_.Invalidate(); }

  bool HasWeakPtrs() const { return owner_.HasRefs(); }

 private:
  internal::WeakReferenceOwner owner_;
  T* ptr_;
};

}  // namespace base

#endif  // BASE_MEMORY_WEAK_PTR_H_
