/*
 * Reads wall-clock time through Time::Now(), so overrides of that function reach users of this
 * clock too.
 */
#include "base/time/default_clock.h"

#include "base/no_destructor.h"

namespace base {

DefaultClock::~DefaultClock() = default;

Time DefaultClock::Now() const {
  return Time::Now();
}

// static
DefaultClock* DefaultClock::GetInstance() {
  static NoDestructor<DefaultClock> instance;
  return instance.get();
}

}  // namespace base
