// Mirrors the platform's base::ObserverList<T>: a list of non-owned observers,
// iterated with a range-for that yields T&. Observers may be added and removed
// during iteration: a removed observer is not visited afterwards, an added one
// is visited in that iteration (policy ALL) or not (EXISTING_ONLY). The list
// may be destroyed while being iterated (iteration then ends). With
// check_empty, destroying a non-empty list is a CHECK failure. Single-sequence,
// as in the platform. ObserverList<T>::Unchecked is the same list (the stand-in
// does not distinguish checked observers).
#ifndef BASE_OBSERVER_LIST_H_
#define BASE_OBSERVER_LIST_H_

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "base/check.h"
#include "base/memory/weak_ptr.h"

namespace base {

enum class ObserverListPolicy {
  ALL,
  EXISTING_ONLY,
};

template <class ObserverType,
          bool check_empty = false,
          bool allow_reentrancy = true>
class ObserverList {
 public:
  using Unchecked = ObserverList<ObserverType, check_empty, allow_reentrancy>;

  class Iter {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ObserverType;
    using difference_type = std::ptrdiff_t;
    using pointer = ObserverType*;
    using reference = ObserverType&;

    Iter() = default;
    explicit Iter(const ObserverList* list)
        : list_(list->weak_ptr_factory_.GetWeakPtr()),
          max_index_(list->policy_ == ObserverListPolicy::ALL
                         ? std::numeric_limits<size_t>::max()
                         : list->observers_.size()) {
      CHECK(allow_reentrancy || list->live_iterators_ == 0)
          << "Reentrant iteration of a non-reentrant ObserverList";
      ++list->live_iterators_;
      EnsureValidIndex();
    }
    Iter(const Iter& other)
        : list_(other.list_),
          index_(other.index_),
          max_index_(other.max_index_) {
      if (const ObserverList* list = list_.get()) {
        ++list->live_iterators_;
      }
    }
    Iter& operator=(Iter other) {
      std::swap(list_, other.list_);
      std::swap(index_, other.index_);
      std::swap(max_index_, other.max_index_);
      return *this;
    }
    ~Iter() {
      if (const ObserverList* list = list_.get()) {
        if (--list->live_iterators_ == 0) {
          const_cast<ObserverList*>(list)->Compact();
        }
      }
    }

    bool operator==(const Iter& other) const {
      return is_end() == other.is_end() && (is_end() || index_ == other.index_);
    }

    Iter& operator++() {
      if (list_) {
        ++index_;
        EnsureValidIndex();
      }
      return *this;
    }

    ObserverType& operator*() const {
      DCHECK(!is_end());
      return *list_->observers_[index_];
    }
    ObserverType* operator->() const { return &**this; }

   private:
    bool is_end() const {
      const ObserverList* list = list_.get();
      return !list || index_ >= clamped_max_index(list);
    }
    size_t clamped_max_index(const ObserverList* list) const {
      return std::min(max_index_, list->observers_.size());
    }
    void EnsureValidIndex() {
      const ObserverList* list = list_.get();
      if (!list) {
        return;
      }
      const size_t max = clamped_max_index(list);
      while (index_ < max && !list->observers_[index_]) {
        ++index_;
      }
    }

    WeakPtr<const ObserverList> list_;
    size_t index_ = 0;
    size_t max_index_ = 0;
  };

  using iterator = Iter;
  using const_iterator = Iter;

  ObserverList() = default;
  explicit ObserverList(ObserverListPolicy policy) : policy_(policy) {}
  ObserverList(const ObserverList&) = delete;
  ObserverList& operator=(const ObserverList&) = delete;
  ~ObserverList() {
    if constexpr (check_empty) {
      Compact();
      CHECK(observers_.empty())
          << "ObserverList destroyed with observers still in it";
    }
  }

  Iter begin() const { return Iter(this); }
  Iter end() const { return Iter(); }

  // Adding an observer twice is a CHECK failure, as in the platform.
  void AddObserver(ObserverType* obs) {
    DCHECK(obs);
    CHECK(!HasObserver(obs)) << "Observers can only be added once!";
    observers_.push_back(obs);
  }

  // Removing an observer that is not in the list does nothing.
  void RemoveObserver(const ObserverType* obs) {
    auto it = std::find(observers_.begin(), observers_.end(), obs);
    if (it == observers_.end()) {
      return;
    }
    if (live_iterators_ > 0) {
      *it = nullptr;  // erased once the last iteration ends
    } else {
      observers_.erase(it);
    }
  }

  bool HasObserver(const ObserverType* obs) const {
    return obs && std::find(observers_.begin(), observers_.end(), obs) !=
                      observers_.end();
  }

  void Clear() {
    if (live_iterators_ > 0) {
      std::fill(observers_.begin(), observers_.end(), nullptr);
    } else {
      observers_.clear();
    }
  }

  bool empty() const {
    return std::all_of(observers_.begin(), observers_.end(),
                       [](const ObserverType* obs) { return obs == nullptr; });
  }

 private:
  void Compact() { std::erase(observers_, nullptr); }

  std::vector<ObserverType*> observers_;
  ObserverListPolicy policy_ = ObserverListPolicy::ALL;
  mutable int live_iterators_ = 0;
  WeakPtrFactory<const ObserverList> weak_ptr_factory_{this};
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_H_
