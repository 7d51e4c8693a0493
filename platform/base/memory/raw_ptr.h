// Mirrors the platform's raw_ptr<T>: a non-owning pointer member. Here it is a
// thin wrapper with no dangling-pointer detection; the traits argument is
// accepted and ignored.
#ifndef BASE_MEMORY_RAW_PTR_H_
#define BASE_MEMORY_RAW_PTR_H_

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace base {

enum class RawPtrTraits : unsigned {
  kEmpty = 0,
  kMayDangle = 1,
};

// Traits is part of the type, so pointers with different traits are distinct types and meet
// through the converting constructor.
template <typename T, RawPtrTraits Traits = RawPtrTraits::kEmpty>
class raw_ptr {
 public:
  constexpr raw_ptr() noexcept = default;
  constexpr raw_ptr(std::nullptr_t) noexcept {}  // NOLINT(runtime/explicit)
  constexpr raw_ptr(T* p) noexcept : ptr_(p) {}  // NOLINT(runtime/explicit)
  // Reads through get() because another instantiation's ptr_ is private. It also takes
  // temporaries, and leaves the source unchanged, unlike the move constructor.
  template <typename U, RawPtrTraits OtherTraits>
  requires std::is_convertible_v<U*, T*>
  constexpr raw_ptr(const raw_ptr<U, OtherTraits>&
                        other) noexcept  // NOLINT(runtime/explicit)
      : ptr_(other.get()) {}

  constexpr raw_ptr(const raw_ptr&) noexcept = default;
  constexpr raw_ptr& operator=(const raw_ptr&) noexcept = default;
  constexpr raw_ptr(raw_ptr&& other) noexcept
      : ptr_(std::exchange(other.ptr_, nullptr)) {}
  // The source becomes null, which a plain T* would not do. Moving onto itself keeps the value,
  // since exchange returns the old pointer before it is stored back.
  constexpr raw_ptr& operator=(raw_ptr&& other) noexcept {
    ptr_ = std::exchange(other.ptr_, nullptr);
    return *this;
  }
  constexpr raw_ptr& operator=(T* p) noexcept {
    ptr_ = p;
    return *this;
  }
  constexpr raw_ptr& operator=(std::nullptr_t) noexcept {
    ptr_ = nullptr;
    return *this;
  }

  constexpr T* get() const { return ptr_; }
  constexpr operator T*() const { return ptr_; }  // NOLINT(runtime/explicit)
  constexpr T* operator->() const { return ptr_; }
  // A template so that raw_ptr<void> still compiles: void& is not a type, and the constraint
  // removes the operator there.
  template <typename U = T>
  requires(!std::is_void_v<U>) constexpr U& operator*() const { return *ptr_; }
  constexpr explicit operator bool() const { return ptr_ != nullptr; }

 private:
  // Not deleted here; the pointee's lifetime is up to its owner.
  T* ptr_ = nullptr;
};

inline constexpr RawPtrTraits DanglingUntriaged = RawPtrTraits::kMayDangle;
inline constexpr RawPtrTraits DisableDanglingPtrDetection =
    RawPtrTraits::kMayDangle;

}  // namespace base

using base::DanglingUntriaged;
using base::DisableDanglingPtrDetection;
using base::raw_ptr;

template <typename T, base::RawPtrTraits Traits>
struct std::hash<base::raw_ptr<T, Traits>> {
  // Same hash as the plain T*, whatever the traits.
  size_t operator()(const base::raw_ptr<T, Traits>& ptr) const {
    return std::hash<T*>()(ptr.get());
  }
};

#endif  // BASE_MEMORY_RAW_PTR_H_
