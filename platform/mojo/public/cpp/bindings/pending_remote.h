// Mirrors the platform's mojo::PendingRemote, with the in-process pipe that
// the stand-in's bindings share (mojo/public/cpp/bindings/receiver.h and
// remote.h). A pipe here is a shared state between one receiver and one
// remote: calls through the remote are posted, in order, to the sequence the
// receiver was bound on and reach the implementation there unless the receiver
// was reset first; the remote going away (an unbound pending remote destroyed,
// a bound remote reset or destroyed) posts the receiver's disconnection after
// every call already sent. Leaves out message serialisation, associated
// interfaces, versioning, cross-process pipes and PendingReceiver.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_

#include <atomic>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"

namespace mojo {
namespace internal {

// One pipe. `receiver_runner` is fixed at creation; `impl`, `bound` and the
// handler are read and written on the receiver's sequence only, `connected`
// anywhere.
struct PipeState {
  explicit PipeState(scoped_refptr<base::SequencedTaskRunner> runner)
      : receiver_runner(std::move(runner)) {}

  const scoped_refptr<base::SequencedTaskRunner> receiver_runner;
  void* impl = nullptr;
  bool bound = true;
  base::OnceClosure disconnect_handler;
  // False once either end is gone.
  std::atomic<bool> connected{true};

  // Runs `call` with the implementation on the receiver's sequence, unless
  // the receiver is reset by then.
  template <typename Interface, typename Call>
  static void Post(const std::shared_ptr<PipeState>& state, Call call) {
    state->receiver_runner->PostTask(
        FROM_HERE,
        base::BindOnce(
            [](std::shared_ptr<PipeState> state, Call call) {
              if (state->bound && state->impl) {
                std::move(call)(static_cast<Interface*>(state->impl));
              }
            },
            state, std::move(call)));
  }

  // The remote's end is gone: the receiver hears of it after every call
  // already posted.
  static void CloseRemote(std::shared_ptr<PipeState> state) {
    state->connected = false;
    scoped_refptr<base::SequencedTaskRunner> runner = state->receiver_runner;
    runner->PostTask(FROM_HERE,
                     base::BindOnce(
                         [](std::shared_ptr<PipeState> state) {
                           if (!state->bound || !state->disconnect_handler) {
                             return;
                           }
                           std::move(state->disconnect_handler).Run();
                         },
                         std::move(state)));
  }
};

}  // namespace internal

template <typename Interface>
class PendingRemote {
 public:
  PendingRemote() = default;
  explicit PendingRemote(std::shared_ptr<internal::PipeState> state)
      : state_(std::move(state)) {}
  PendingRemote(PendingRemote&& other) noexcept
      : state_(std::move(other.state_)) {}
  PendingRemote& operator=(PendingRemote&& other) noexcept {
    reset();
    state_ = std::move(other.state_);
    return *this;
  }
  PendingRemote(const PendingRemote&) = delete;
  PendingRemote& operator=(const PendingRemote&) = delete;
  // An end that is never bound disconnects the receiver.
  ~PendingRemote() { reset(); }

  bool is_valid() const { return state_ != nullptr; }
  explicit operator bool() const { return is_valid(); }

  void reset() {
    if (state_) {
      internal::PipeState::CloseRemote(std::move(state_));
    }
  }

  // For mojo::Remote: takes the pipe without closing it.
  std::shared_ptr<internal::PipeState> PassPipeForBinding() {
    return std::move(state_);
  }

 private:
  std::shared_ptr<internal::PipeState> state_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_PENDING_REMOTE_H_
