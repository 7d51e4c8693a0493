// The transport to the engine: launches the engine's process in a process
// group of its own with one end of a socket pair on descriptors 3 (the
// engine's input) and 4 (its output), as --remote-debugging-pipe expects, and
// carries JSON messages ended by NUL bytes. A socket pair rather than two
// pipes so a write to an engine that died fails with an error (MSG_NOSIGNAL)
// instead of raising SIGPIPE in the browser.
//
// A reader thread (never the UI thread) splits and parses what the engine
// writes and posts each message to the sequence that launched it; when the
// engine's end closes it reaps the process (a bounded wait, then a kill of
// its group) and posts the "gone" notice once, after every message. The
// messages and the notice are bound to a weak reference, so nothing arrives
// after the connection is destroyed. Destruction ends the engine if it still
// runs (a kill of its group) and joins the reader.
#ifndef CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_PIPE_CONNECTION_H_
#define CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_PIPE_CONNECTION_H_

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/process/process.h"
#include "base/task/sequenced_task_runner.h"
#include "base/time/time.h"
#include "base/values.h"

namespace content {

class DevToolsPipeConnection {
 public:
  using MessageCallback = base::RepeatingCallback<void(base::Value::Dict)>;

  // Null (with the reason logged) when the process cannot be started.
  // The process's standard output and error go to `output_file`.
  static std::unique_ptr<DevToolsPipeConnection> Launch(
      const std::vector<std::string>& argv,
      const base::FilePath& output_file,
      MessageCallback on_message,
      base::OnceClosure on_gone);

  DevToolsPipeConnection(const DevToolsPipeConnection&) = delete;
  DevToolsPipeConnection& operator=(const DevToolsPipeConnection&) = delete;
  ~DevToolsPipeConnection();

  // False when the engine's end is closed.
  bool Send(const base::Value::Dict& message);

  // Sends `close_message`, waits up to `wait` for the process to exit, then
  // kills its group; the reader ends and no notice follows.
  void Close(const base::Value::Dict& close_message, base::TimeDelta wait);

  base::ProcessId pid() const { return pid_; }

 private:
  DevToolsPipeConnection(base::Process process,
                         int fd,
                         MessageCallback on_message,
                         base::OnceClosure on_gone);

  void StartReader();
  // The reader thread's loop.
  static void ReadLoop(int fd,
                       int wake_fd,
                       base::ProcessId pid,
                       std::shared_ptr<std::atomic<bool>> stopping,
                       scoped_refptr<base::SequencedTaskRunner> runner,
                       base::WeakPtr<DevToolsPipeConnection> connection);
  void OnMessage(base::Value::Dict message);
  void OnGone();
  // Kills the process group and reaps the leader (bounded).
  void EndProcess(base::TimeDelta wait);
  void StopReader();

  base::Process process_;
  const base::ProcessId pid_;
  int fd_;
  int wake_read_fd_ = -1;
  int wake_write_fd_ = -1;
  const std::shared_ptr<std::atomic<bool>> stopping_;
  MessageCallback on_message_;
  base::OnceClosure on_gone_;
  std::thread reader_;
  base::WeakPtrFactory<DevToolsPipeConnection> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_DEVTOOLS_ENGINE_DEVTOOLS_PIPE_CONNECTION_H_
