// Mirrors the platform's mojo::Remote: the calling end of an in-process pipe
// (see pending_remote.h). `remote->Method(args)` goes through the interface's
// proxy (Interface::Proxy_, written beside the interface's stand-in), which
// posts the call to the receiver's sequence; calls never run inside the
// caller. Resetting or destroying the remote disconnects the receiver.
// is_connected() turns false once the receiver is reset. Leaves out replies'
// response callbacks, the remote's own disconnect handler and
// FlushForTesting.
#ifndef MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
#define MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_

#include <memory>
#include <optional>
#include <utility>

#include "base/check.h"
#include "mojo/public/cpp/bindings/pending_remote.h"

namespace mojo {

template <typename Interface>
class Remote {
 public:
  using Proxy = typename Interface::Proxy_;

  Remote() = default;
  explicit Remote(PendingRemote<Interface> pending) {
    Bind(std::move(pending));
  }
  Remote(Remote&&) noexcept = default;
  Remote& operator=(Remote&& other) noexcept {
    reset();
    state_ = std::move(other.state_);
    proxy_ = std::move(other.proxy_);
    return *this;
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  ~Remote() { reset(); }

  void Bind(PendingRemote<Interface> pending) {
    reset();
    CHECK(pending.is_valid());
    state_ = pending.PassPipeForBinding();
    proxy_.emplace(state_);
  }

  bool is_bound() const { return state_ != nullptr; }
  bool is_connected() const { return state_ && state_->connected; }

  void reset() {
    proxy_.reset();
    if (state_) {
      internal::PipeState::CloseRemote(std::move(state_));
    }
  }

  Proxy* operator->() {
    CHECK(is_bound());
    return &*proxy_;
  }
  Proxy* get() { return is_bound() ? &*proxy_ : nullptr; }

 private:
  std::shared_ptr<internal::PipeState> state_;
  std::optional<Proxy> proxy_;
};

}  // namespace mojo

#endif  // MOJO_PUBLIC_CPP_BINDINGS_REMOTE_H_
