// Mirrors the platform's base::SequenceToken: identifies the sequence the
// current code runs in. A thread running a task loop (the main thread of a
// SingleThreadTaskExecutor or TaskEnvironment, a base::Thread) is in its loop's
// sequence; a thread-pool worker is in the sequence of the task it runs; any
// other thread gets a token of its own. Sequence and thread checkers and
// RunsTasksInCurrentSequence() compare these tokens.
#ifndef BASE_SEQUENCE_TOKEN_H_
#define BASE_SEQUENCE_TOKEN_H_

#include <cstdint>

namespace base {

class SequenceToken {
 public:
  constexpr SequenceToken() = default;

  static SequenceToken Create();
  static SequenceToken GetForCurrentThread();

  bool IsValid() const { return token_ != 0; }
  int64_t ToInternalValue() const { return token_; }
  bool operator==(const SequenceToken& other) const = default;

 private:
  explicit constexpr SequenceToken(int64_t token) : token_(token) {}

  int64_t token_ = 0;
};

namespace internal {

// Puts the current thread in |token|'s sequence for the scope.
class ScopedSetSequenceTokenForCurrentThread {
 public:
  explicit ScopedSetSequenceTokenForCurrentThread(const SequenceToken& token);
  ScopedSetSequenceTokenForCurrentThread(
      const ScopedSetSequenceTokenForCurrentThread&) = delete;
  ScopedSetSequenceTokenForCurrentThread& operator=(
      const ScopedSetSequenceTokenForCurrentThread&) = delete;
  ~ScopedSetSequenceTokenForCurrentThread();

 private:
  const SequenceToken previous_;
};

}  // namespace internal

}  // namespace base

#endif  // BASE_SEQUENCE_TOKEN_H_
