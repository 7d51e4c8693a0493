/*
 * Compares the caller's sequence token with a stored one under a lock; detaching stores an invalid
 * token, which makes the next check bind to its own caller.
 */
#include "base/sequence_checker.h"

namespace base {

SequenceChecker::SequenceChecker()
    : bound_(SequenceToken::GetForCurrentThread()) {}

SequenceChecker::~SequenceChecker() = default;

bool SequenceChecker::CalledOnValidSequence() const {
  std::lock_guard<std::mutex> lock(lock_);
  const SequenceToken current = SequenceToken::GetForCurrentThread();
  if (!bound_.IsValid()) {
    bound_ = current;
  }
  return bound_ == current;
}

void SequenceChecker::DetachFromSequence() {
  std::lock_guard<std::mutex> lock(lock_);
  bound_ = SequenceToken();
}

}  // namespace base
