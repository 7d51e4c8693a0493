// Mirrors the platform's base::ScopedObservation<Source, Observer>: observes
// one source at a time through its AddObserver()/RemoveObserver() and stops
// observing when reset or destroyed. ScopedObservationTraits may be specialised
// for sources whose methods are named differently.
#ifndef BASE_SCOPED_OBSERVATION_H_
#define BASE_SCOPED_OBSERVATION_H_

#include <utility>

#include "base/check.h"

namespace base {

template <class Source, class Observer>
struct ScopedObservationTraits {
  static void AddObserver(Source* source, Observer* observer) {
    source->AddObserver(observer);
  }
  static void RemoveObserver(Source* source, Observer* observer) {
    source->RemoveObserver(observer);
  }
};

template <class Source, class Observer>
class ScopedObservation {
 public:
  explicit ScopedObservation(Observer* observer) : observer_(observer) {}
  ScopedObservation(const ScopedObservation&) = delete;
  ScopedObservation& operator=(const ScopedObservation&) = delete;
  ~ScopedObservation() { Reset(); }

  // Starts observing |source|; observing two sources at once is a CHECK
  // failure.
  void Observe(Source* source) {
    CHECK(!source_) << "ScopedObservation already observes a source";
    source_ = source;
    ScopedObservationTraits<Source, Observer>::AddObserver(source_, observer_);
  }

  void Reset() {
    if (source_) {
      ScopedObservationTraits<Source, Observer>::RemoveObserver(
          std::exchange(source_, nullptr), observer_);
    }
  }

  bool IsObserving() const { return source_ != nullptr; }
  bool IsObservingSource(const Source* source) const {
    DCHECK(source);
    return source_ == source;
  }
  Source* GetSource() const { return source_; }

 private:
  Source* source_ = nullptr;
  Observer* const observer_;
};

}  // namespace base

#endif  // BASE_SCOPED_OBSERVATION_H_
