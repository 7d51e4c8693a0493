/*
 * Runs a child process on one end of a socket pair and exchanges NUL-terminated JSON with it.
 * Launch, Send, Close and the posted callbacks belong to the owner's sequence, while ReadLoop runs
 * on its own thread, working on copies of what it needs and reaching the object by posted tasks. A
 * connection ends in one of two ways: the owner stops the reader and then ends the process, or the
 * reader sees the stream end, reaps the process and posts OnGone. Both ways leave fd_ at -1, which
 * marks the connection as finished for Send, Close and the destructor.
 */
#include "content/browser/devtools_engine/devtools_pipe_connection.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/process/launch.h"

namespace content {
namespace {

// How long a process whose end closed may take to exit before its group is
// killed.
constexpr base::TimeDelta kExitGrace = base::Seconds(2);

// Waits (real time, polling) for `pid` to exit and reaps it; true once it is
// gone (or is no child of ours any more).
bool WaitForExit(base::ProcessId pid, base::TimeDelta wait) {
  // The process is checked before the clock, so a zero wait still makes one attempt to reap it.
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    // The reader and EndProcess may both try to reap the same process. The later one gets ECHILD,
    // which has to count as gone or it would sit out its whole wait.
    if (result == pid || (result < 0 && errno == ECHILD)) {
      return true;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative and the sum still holds: from 1.9 s to 2.1 s it is 1000
    // - 800 = 200 ms.
    const int64_t elapsed_ms = (now.tv_sec - start.tv_sec) * 1000 +
                               (now.tv_nsec - start.tv_nsec) / 1000000;
    if (elapsed_ms >= wait.InMilliseconds()) {
      return false;
    }
    struct timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

// Ends the process and whatever of its group is left.
void KillAndReap(base::ProcessId pid, base::TimeDelta wait) {
  const bool exited = WaitForExit(pid, wait);
  // The group also holds the engine's own children.
  kill(-pid, SIGKILL);
  // A killed leader stays a zombie until it is waited for, hence the second wait. It is bounded so
  // that the calling thread gets control back even if the process does not go away.
  if (!exited) {
    WaitForExit(pid, base::Seconds(10));
  }
}

}  // namespace

// static
std::unique_ptr<DevToolsPipeConnection> DevToolsPipeConnection::Launch(
    const std::vector<std::string>& argv,
    const base::FilePath& output_file,
    MessageCallback on_message,
    base::OnceClosure on_gone) {
  // The engine's own output goes to a file of its folder, not the browser's.
  const int output = open(output_file.value().c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output < 0) {
    PLOG(ERROR) << "DevToolsPipeConnection - cannot open "
                << output_file.value();
    return nullptr;
  }
  int fds[2];
  // Close-on-exec keeps both ends out of other processes the browser starts; this child gets its
  // end through the remapped descriptors.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    PLOG(ERROR) << "DevToolsPipeConnection - socketpair failed";
    close(output);
    return nullptr;
  }
  base::LaunchOptions options;
  // The group's id equals the leader's pid, which is what lets KillAndReap address the group as
  // -pid.
  options.new_process_group = true;
  // The engine reads descriptor 3 and writes descriptor 4.
  options.fds_to_remap = {{output, 1}, {output, 2}, {fds[1], 3}, {fds[1], 4}};
  base::Process process = base::LaunchProcess(argv, options);
  // The browser must drop its copy of the engine's end. While that copy is open, the engine's exit
  // would not end the stream and the reader would wait forever.
  close(fds[1]);
  close(output);
  if (!process.IsValid()) {
    LOG(ERROR) << "DevToolsPipeConnection - cannot start " << argv[0];
    close(fds[0]);
    return nullptr;
  }
  std::unique_ptr<DevToolsPipeConnection> connection(new DevToolsPipeConnection(
      std::move(process), fds[0], std::move(on_message), std::move(on_gone)));
  connection->StartReader();
  return connection;
}

// pid_ is read from the member process_, not from the moved-from parameter, so process_ has to
// stay declared before pid_. The copy outlives process_.Close().
DevToolsPipeConnection::DevToolsPipeConnection(base::Process process,
                                               int fd,
                                               MessageCallback on_message,
                                               base::OnceClosure on_gone)
    : process_(std::move(process)),
      pid_(process_.Pid()),
      fd_(fd),
      stopping_(std::make_shared<std::atomic<bool>>(false)),
      on_message_(std::move(on_message)),
      on_gone_(std::move(on_gone)) {}

// Does nothing more after Close or OnGone, which have already joined the reader. Otherwise it ends
// the engine with no grace time; the join matters because destroying a joinable std::thread
// terminates the program.
DevToolsPipeConnection::~DevToolsPipeConnection() {
  if (fd_ >= 0) {
    StopReader();
    EndProcess(base::TimeDelta());
  }
}

// Needs a current default task runner: the reader posts its messages and the notice there. The
// pipe exists only to wake the reader from a poll that has no time limit.
void DevToolsPipeConnection::StartReader() {
  int wake[2];
  CHECK_EQ(pipe2(wake, O_CLOEXEC), 0);
  wake_read_fd_ = wake[0];
  wake_write_fd_ = wake[1];
  reader_ =
      std::thread(&DevToolsPipeConnection::ReadLoop, fd_, wake_read_fd_, pid_,
                  stopping_, base::SequencedTaskRunner::GetCurrentDefault(),
                  weak_factory_.GetWeakPtr());
}

// Writes the whole message on the calling sequence, blocking while the socket's buffer is full.
// JSON escapes control characters, so the NUL can only be the terminator. After a failure part of
// the message may already be out.
bool DevToolsPipeConnection::Send(const base::Value::Dict& message) {
  if (fd_ < 0) {
    return false;
  }
  std::string text;
  base::JSONWriter::Write(base::Value(message.Clone()), &text);
  text.push_back('\0');
  size_t written = 0;
  // A send may take only part of the text: {"id":1} with its NUL is 9 bytes, and if 5 are accepted
  // the next call passes the remaining 4.
  while (written < text.size()) {
    const ssize_t result =
        send(fd_, text.data() + written, text.size() - written, MSG_NOSIGNAL);
    if (result < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    written += static_cast<size_t>(result);
  }
  return true;
}

// The order matters: the message needs the open socket, and the reader has to be joined before
// EndProcess closes the descriptor it polls. A failed Send is ignored because the process is ended
// anyway.
void DevToolsPipeConnection::Close(const base::Value::Dict& close_message,
                                   base::TimeDelta wait) {
  if (fd_ < 0) {
    return;
  }
  Send(close_message);
  StopReader();
  EndProcess(wait);
}

void DevToolsPipeConnection::StopReader() {
  // Set before the wake-up byte, so a reader leaving poll sees it. The check after the read loop
  // uses it too, to leave the process to the owner.
  stopping_->store(true);
  if (wake_write_fd_ >= 0) {
    const char byte = 0;
    ssize_t ignored = write(wake_write_fd_, &byte, 1);
    (void)ignored;
  }
  // If the reader is already in KillAndReap, this waits for that to finish, including its grace
  // time.
  if (reader_.joinable()) {
    reader_.join();
  }
  // Closed only after the join, since the reader polls the read end until it returns.
  if (wake_read_fd_ >= 0) {
    close(wake_read_fd_);
    close(wake_write_fd_);
    wake_read_fd_ = wake_write_fd_ = -1;
  }
}

// Call only after StopReader. Invalidating the weak pointers turns message and notice tasks that
// the reader has already posted into no-ops, so on_gone_ does not run after a deliberate end.
void DevToolsPipeConnection::EndProcess(base::TimeDelta wait) {
  KillAndReap(pid_, wait);
  process_.Close();
  close(fd_);
  fd_ = -1;
  weak_factory_.InvalidateWeakPtrs();
}

// static
void DevToolsPipeConnection::ReadLoop(
    int fd,
    int wake_fd,
    base::ProcessId pid,
    std::shared_ptr<std::atomic<bool>> stopping,
    scoped_refptr<base::SequencedTaskRunner> runner,
    base::WeakPtr<DevToolsPipeConnection> connection) {
  // Keeps the bytes of an unfinished message from one read to the next.
  std::string pending;
  char buffer[64 * 1024];
  for (;;) {
    struct pollfd fds[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    // Stopping wins over engine output that is ready at the same time; that output stays unread.
    if (stopping->load() || (fds[1].revents & POLLIN)) {
      // The owner ends the process itself.
      return;
    }
    const ssize_t result = read(fd, buffer, sizeof(buffer));
    if (result < 0 && errno == EINTR) {
      continue;
    }
    // Zero means the engine's end is closed; a read error is treated the same way.
    if (result <= 0) {
      break;
    }
    pending.append(buffer, static_cast<size_t>(result));
    // One read may hold several messages or a part of one. With {} NUL {"a" in pending, the first
    // end is 2, start becomes 3, and the erase leaves {"a" for the next read to complete.
    size_t start = 0;
    for (size_t end = pending.find('\0', start); end != std::string::npos;
         end = pending.find('\0', start)) {
      std::optional<base::Value::Dict> message = base::JSONReader::ReadDict(
          std::string_view(pending).substr(start, end - start));
      // Advanced before the check, so a dropped message is skipped and not searched again. JSON
      // that is not a dictionary is dropped too.
      start = end + 1;
      if (!message) {
        LOG(WARNING) << "DevToolsPipeConnection - unreadable message dropped";
        continue;
      }
      runner->PostTask(FROM_HERE,
                       base::BindOnce(&DevToolsPipeConnection::OnMessage,
                                      connection, std::move(*message)));
    }
    pending.erase(0, start);
  }
  if (stopping->load()) {
    return;
  }
  // The engine closed its end: it exited or is about to.
  KillAndReap(pid, kExitGrace);
  runner->PostTask(FROM_HERE,
                   base::BindOnce(&DevToolsPipeConnection::OnGone, connection));
}

void DevToolsPipeConnection::OnMessage(base::Value::Dict message) {
  // The receiver may destroy this connection while it handles the message.
  MessageCallback callback = on_message_;
  callback.Run(std::move(message));
}

void DevToolsPipeConnection::OnGone() {
  // The reader has reaped the process already.
  if (reader_.joinable()) {
    // Returns quickly, as posting this task was the reader's last step.
    reader_.join();
  }
  if (wake_read_fd_ >= 0) {
    close(wake_read_fd_);
    close(wake_write_fd_);
    wake_read_fd_ = wake_write_fd_ = -1;
  }
  process_.Close();
  close(fd_);
  // Marked as finished before the notice runs, so a destructor called from it finds nothing left
  // to end.
  fd_ = -1;
  weak_factory_.InvalidateWeakPtrs();
  // Last: the notice may destroy this connection.
  base::OnceClosure on_gone = std::move(on_gone_);
  if (on_gone) {
    std::move(on_gone).Run();
  }
}

}  // namespace content
