// Lets a command wait on the UI thread for an answer that the browser gives in
// a later task (a storage operation, another thread's accessor), with the UI
// loop running meanwhile so that the answer can come.
#ifndef SHELL_WAIT_FOR_ANSWER_H_
#define SHELL_WAIT_FOR_ANSWER_H_

#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/run_loop.h"
#include "base/time/time.h"
#include "base/timer/timer.h"

namespace zelk::shell {

// How long a command waits for an answer of the browser before it reports a
// failure.
inline constexpr base::TimeDelta kAnswerTimeout = base::Seconds(60);

// Holds an answer that arrives in a later task. Shared by the waiting command
// and the callback, so an answer that comes after the command gave up finds
// nobody waiting and is dropped.
template <typename T>
class AnswerSlot : public base::RefCountedThreadSafe<AnswerSlot<T>> {
 public:
  AnswerSlot() = default;

  void Set(T value) {
    value_ = std::move(value);
    if (quit_) {
      std::move(quit_).Run();
    }
  }

  std::optional<T> value_;
  base::OnceClosure quit_;

 private:
  friend class base::RefCountedThreadSafe<AnswerSlot<T>>;
  ~AnswerSlot() = default;
};

// Runs the UI loop until `start` has answered through the callback it is
// given, or kAnswerTimeout has passed (nothing then).
template <typename T>
std::optional<T> WaitForAnswer(
    base::OnceCallback<void(base::OnceCallback<void(T)>)> start) {
  auto slot = base::MakeRefCounted<AnswerSlot<T>>();
  base::RunLoop run_loop;
  slot->quit_ = run_loop.QuitClosure();
  std::move(start).Run(base::BindOnce(&AnswerSlot<T>::Set, slot));
  if (!slot->value_) {
    base::OneShotTimer timeout;
    timeout.Start(FROM_HERE, kAnswerTimeout, run_loop.QuitClosure());
    run_loop.Run();
  }
  slot->quit_.Reset();
  std::optional<T> answer = std::move(slot->value_);
  slot->value_.reset();
  return answer;
}

}  // namespace zelk::shell

#endif  // SHELL_WAIT_FOR_ANSWER_H_
