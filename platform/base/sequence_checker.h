// Mirrors the platform's base::SequenceChecker and its macros: checks that an
// object is used on one sequence (see base/sequence_token.h). Bound to the
// sequence it was created on, or, after DetachFromSequence(), to the next one
// that checks. The macros check in every build here.
#ifndef BASE_SEQUENCE_CHECKER_H_
#define BASE_SEQUENCE_CHECKER_H_

#include <mutex>

#include "base/check.h"
#include "base/sequence_token.h"

namespace base {

class SequenceChecker {
 public:
  SequenceChecker();
  SequenceChecker(const SequenceChecker&) = delete;
  SequenceChecker& operator=(const SequenceChecker&) = delete;
  ~SequenceChecker();

  bool CalledOnValidSequence() const;
  void DetachFromSequence();

 private:
  mutable std::mutex lock_;
  mutable SequenceToken bound_;
};

}  // namespace base

#define SEQUENCE_CHECKER(name) ::base::SequenceChecker name
#define DCHECK_CALLED_ON_VALID_SEQUENCE(name) \
  CHECK((name).CalledOnValidSequence()) << "called on the wrong sequence. "
#define DETACH_FROM_SEQUENCE(name) (name).DetachFromSequence()

#endif  // BASE_SEQUENCE_CHECKER_H_
