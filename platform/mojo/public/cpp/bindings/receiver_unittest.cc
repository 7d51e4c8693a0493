/*
 * Exercises the in-process pipe through a small recording interface: calls made on a Remote are
 * posted as tasks and reach the implementation once the receiver's sequence runs. The tests
 * therefore call first, then run the loop, then read the log. They cover order, reset, rebinding,
 * dropped remotes and calls from another thread.
 */
#include "mojo/public/cpp/bindings/receiver.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace mojo {
namespace {

// Declared ahead because Recorder names its proxy, while the proxy derives from Recorder and must
// be defined after it.
class RecorderProxy;

// A one-method interface with its proxy, written the way the stand-in's
// interfaces write theirs.
class Recorder {
 public:
  using Proxy_ = RecorderProxy;
  virtual ~Recorder() = default;
  virtual void Record(const std::string& text) = 0;
};

class RecorderProxy : public Recorder {
 public:
  explicit RecorderProxy(std::shared_ptr<internal::PipeState> pipe)
      : pipe_(std::move(pipe)) {}
  // The text is captured by value, since the task runs after this call has returned and the
  // caller's string may be gone.
  void Record(const std::string& text) override {
    internal::PipeState::Post<Recorder>(
        pipe_, [text](Recorder* impl) { impl->Record(text); });
  }

 private:
  std::shared_ptr<internal::PipeState> pipe_;
};

class RecorderImpl : public Recorder {
 public:
  void Record(const std::string& text) override { log.push_back(text); }
  std::vector<std::string> log;
};

class ReceiverTest : public testing::Test {
 protected:
  // Comes first so that a current task runner exists when a test binds the receiver, and so that
  // it outlives the members below.
  base::test::TaskEnvironment task_environment_;
  RecorderImpl impl_;
  Receiver<Recorder> receiver_{&impl_};
};

TEST_F(ReceiverTest, CallsArriveLaterInOrderThenTheDisconnection) {
  Remote<Recorder> remote(receiver_.BindNewPipeAndPassRemote());
  receiver_.set_disconnect_handler(base::BindOnce(
      [](std::vector<std::string>* log) { log->push_back("gone"); },
      &impl_.log));
  remote->Record("a");
  remote->Record("b");
  EXPECT_TRUE(impl_.log.empty());
  remote.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(impl_.log, (std::vector<std::string>{"a", "b", "gone"}));
  // Losing the remote only runs the handler; the receiver stays bound until it is reset.
  EXPECT_TRUE(receiver_.is_bound());
}

TEST_F(ReceiverTest, AResetReceiverGetsNothingMore) {
  Remote<Recorder> remote(receiver_.BindNewPipeAndPassRemote());
  bool disconnected = false;
  receiver_.set_disconnect_handler(base::BindOnce(
      [](bool* disconnected) { *disconnected = true; }, &disconnected));
  remote->Record("late");
  // The call is already queued; its task will find the pipe unbound and drop it.
  receiver_.reset();
  EXPECT_FALSE(remote.is_connected());
  remote.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(impl_.log.empty());
  EXPECT_FALSE(disconnected);
  // The receiver can be bound again, to a new pipe.
  Remote<Recorder> again(receiver_.BindNewPipeAndPassRemote());
  again->Record("new");
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(impl_.log, (std::vector<std::string>{"new"}));
}

TEST_F(ReceiverTest, AnUnboundPendingRemoteDroppedDisconnects) {
  bool disconnected = false;
  {
    PendingRemote<Recorder> pending = receiver_.BindNewPipeAndPassRemote();
    EXPECT_TRUE(pending.is_valid());
    receiver_.set_disconnect_handler(base::BindOnce(
        [](bool* disconnected) { *disconnected = true; }, &disconnected));
    // Moving hands over the pipe without closing it; the disconnection is posted when `moved`
    // leaves the scope.
    PendingRemote<Recorder> moved = std::move(pending);
    EXPECT_FALSE(pending.is_valid());
  }
  EXPECT_FALSE(disconnected);
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(disconnected);
}

TEST_F(ReceiverTest, CallsFromAnotherThreadRunOnTheReceiversSequence) {
  Remote<Recorder> remote(receiver_.BindNewPipeAndPassRemote());
  base::Thread thread("caller");
  ASSERT_TRUE(thread.Start());
  base::RunLoop run_loop;
  receiver_.set_disconnect_handler(run_loop.QuitClosure());
  // The task owns the remote, so the remote is destroyed on the other thread after its call is
  // posted. The disconnection is queued behind that call, and quitting on it guarantees the text
  // is logged before Run returns.
  thread.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](Remote<Recorder> remote) { remote->Record("from the thread"); },
          std::move(remote)));
  run_loop.Run();
  EXPECT_EQ(impl_.log, (std::vector<std::string>{"from the thread"}));
  thread.Stop();
}

}  // namespace
}  // namespace mojo
