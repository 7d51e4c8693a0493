// Mirrors the platform's mojo::Receiver: binds an implementation of Interface
// to a new in-process pipe (see pending_remote.h) on the current sequence.
// Calls through the pipe's remote arrive as tasks on that sequence; after
// reset() (or destruction) nothing more arrives and the remote reads as
// disconnected. The disconnect handler runs on the receiver's sequence when
// the remote end goes away. Leaves out Bind(PendingReceiver), pausing,
// FlushForTesting and disconnection reasons.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
#define MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_

#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/callback.h"
#include "base/task/sequenced_task_runner.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
class Receiver {
 public:
  explicit Receiver(Interface* impl) : impl_(impl) {}
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  ~Receiver() { reset(); }

  [[nodiscard]] PendingRemote<Interface> BindNewPipeAndPassRemote() {
    CHECK(!is_bound());
    state_ = std::make_shared<internal::PipeState>(
        base::SequencedTaskRunner::GetCurrentDefault());
    state_->impl = impl_;
    return PendingRemote<Interface>(state_);
  }

  // Only while bound; a new binding starts without a handler.
  void set_disconnect_handler(base::OnceClosure handler) {
    CHECK(is_bound());
    state_->disconnect_handler = std::move(handler);
  }

  bool is_bound() const { return state_ != nullptr; }

  void reset() {
    if (!state_) {
      return;
    }
    state_->bound = false;
    state_->impl = nullptr;
    state_->connected = false;
    state_->disconnect_handler.Reset();
    state_.reset();
  }

 private:
  Interface* const impl_;
  std::shared_ptr<internal::PipeState> state_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_RECEIVER_H_
