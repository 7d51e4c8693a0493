/*
 * Runs a small HTTP server on the loopback interface that describes the browser to debugging
 * clients. GetInstance clears any old port file, passes the preference, configuration and
 * command-line checks in that order, then opens the socket and hands its descriptors to a new
 * server object. That object's thread polls the listener together with a wake pipe, and each
 * accepted connection gets one answer before it is closed. The destructor writes to the pipe,
 * joins the thread and only then closes the descriptors that both threads use.
 */
#include "chrome/browser/devtools/remote_debugging_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "zelk/devtools_remote_debugging_gate.h"

namespace {

constexpr char kRemoteDebuggingPipe[] = "remote-debugging-pipe";
constexpr char kRemoteDebuggingPort[] = "remote-debugging-port";

// A request head larger than this, or slower than this, is dropped.
constexpr size_t kMaxRequestHeadSize = 8192;
constexpr int kRequestTimeoutMs = 5000;

// Ignores negative descriptors, so a failure path can pass one that was never opened.
void CloseFd(int fd) {
  if (fd >= 0) {
    close(fd);
  }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a write to a closed
// connection into an error return; without it SIGPIPE could end the whole process.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Content-Length is counted from the body in bytes, so "Bad request\n" gives 12. "Connection:
// close" tells the client that no second request is read on this connection.
std::string HttpResponse(int status,
                         std::string_view status_text,
                         std::string_view content_type,
                         std::string_view body) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " ";
  response.append(status_text);
  response += "\r\nContent-Type: ";
  response.append(content_type);
  response += "\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n";
  response.append(body);
  return response;
}

std::string VersionJson() {
  base::Value::Dict version;
  version.Set("Browser", "ZelkBrowser/148.0.7778.0");
  version.Set("Protocol-Version", "1.3");
  std::string json;
  base::JSONWriter::Write(version, &json);
  return json;
}

// Reads the request head and answers it; the connection then closes.
void AnswerConnection(int fd) {
  std::string head;
  char buffer[1024];
  // The whole head is searched again after each read, so a blank line split across two reads is
  // still found.
  while (head.find("\r\n\r\n") == std::string::npos) {
    // The size is tested before each read of up to 1024 bytes, so a head can grow to 9216 bytes
    // before it is refused. One that is completed by that last read is still answered.
    if (head.size() > kMaxRequestHeadSize) {
      WriteAll(fd, HttpResponse(431, "Request Header Fields Too Large",
                                "text/plain", "Request head too large\n"));
      return;
    }
    // A client that sends nothing is dropped without an answer. Connections are served one after
    // another on a single thread, so waiting here holds up the next client and also the stop.
    pollfd wait = {fd, POLLIN, 0};
    if (poll(&wait, 1, kRequestTimeoutMs) <= 0) {
      return;
    }
    const ssize_t received = recv(fd, buffer, sizeof(buffer), 0);
    if (received < 0 && errno == EINTR) {
      continue;
    }
    if (received <= 0) {
      return;
    }
    head.append(buffer, static_cast<size_t>(received));
  }
  // This view and the ones cut from it point into head, which must not change from here on.
  const std::string_view request_line =
      std::string_view(head).substr(0, head.find("\r\n"));
  // For "GET /json/version HTTP/1.1" the spaces are at 3 and 17, so the path starts at 4 and is 17
  // - 3 - 1 = 13 characters long. With no space at all, npos + 1 wraps to 0 and the second search
  // also finds nothing, which the check below catches.
  const size_t first_space = request_line.find(' ');
  const size_t second_space = request_line.find(' ', first_space + 1);
  if (first_space == std::string_view::npos ||
      second_space == std::string_view::npos) {
    WriteAll(fd,
             HttpResponse(400, "Bad Request", "text/plain", "Bad request\n"));
    return;
  }
  const std::string_view method = request_line.substr(0, first_space);
  const std::string_view path =
      request_line.substr(first_space + 1, second_space - first_space - 1);
  // The method is judged before the path, so a POST to an unknown path gets 405 and not 404.
  if (method != "GET") {
    WriteAll(fd, HttpResponse(405, "Method Not Allowed", "text/plain",
                              "Only GET is served\n"));
  } else if (path == "/json/version" || path == "/json/version/") {
    WriteAll(fd, HttpResponse(200, "OK", "application/json; charset=UTF-8",
                              VersionJson()));
  } else {
    WriteAll(fd,
             HttpResponse(404, "Not Found", "text/plain", "Unknown command\n"));
  }
}

// A listening socket on 127.0.0.1:`port` (0: any free port), or -1.
int Listen(int port, uint16_t* bound_port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  const int reuse = 1;
  // Lets a restarted browser bind the same port while old connections on it are still in
  // TIME_WAIT. A port with a live listener still makes bind fail.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  // Binding to the loopback address keeps the server unreachable from other machines.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof(address);
  // getsockname overwrites address with the port really bound, the only way to learn it when port
  // is 0.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *bound_port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// static
RemoteDebuggingServer::ServerOrReason RemoteDebuggingServer::GetInstance(
    PrefService* local_state) {
  // The old file is deleted before any check, so it is gone even when the server is then refused.
  base::FilePath user_data_dir;
  base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir);
  // A file left by a run that did not stop cleanly names no server.
  const base::FilePath active_port_file =
      user_data_dir.empty() ? base::FilePath()
                            : user_data_dir.Append(kDevToolsActivePortFileName);
  if (!active_port_file.empty()) {
    base::DeleteFile(active_port_file);
  }

  // Without a local state the preference is not consulted and the later checks decide.
  if (local_state &&
      !local_state->GetBoolean(prefs::kDevToolsRemoteDebuggingAllowed)) {
    return ServerOrReason(NotStartedReason::kDisabledByPolicy);
  }
  // Zelk: while the last-used profile's configuration keeps developer tools
  // locked, only a valid "devtools-password" (which unlocks that profile) lets
  // remote debugging start.
  if (!zelk::remote_debugging_allowed_by_config()) {
    return ServerOrReason(NotStartedReason::kDisabledByPolicy);
  }

  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();
  // Tested before the port switch, so giving both switches starts nothing.
  if (command_line.HasSwitch(kRemoteDebuggingPipe)) {
    LOG(ERROR) << "Remote debugging over a pipe is not available in this "
                  "browser";
    return ServerOrReason(NotStartedReason::kNotRequested);
  }
  if (!command_line.HasSwitch(kRemoteDebuggingPort)) {
    return ServerOrReason(NotStartedReason::kNotRequested);
  }
  const std::string port_text =
      command_line.GetSwitchValueASCII(kRemoteDebuggingPort);
  int port = 0;
  // StringToInt returns false for "", "12ab" and values too large for an int, and the range check
  // leaves 0 to 65534.
  if (!base::StringToInt(port_text, &port) || port < 0 || port >= 65535) {
    LOG(ERROR) << "Invalid http debugger port number \""
               << port_text.substr(0, 32) << "\"";
    return ServerOrReason(NotStartedReason::kNotRequested);
  }

  uint16_t bound_port = 0;
  const int listen_fd = Listen(port, &bound_port);
  int wake[2] = {-1, -1};
  // The pipe is created only once the listener exists. If the pipe fails, the listener is open and
  // has to be closed here.
  if (listen_fd < 0 || pipe2(wake, O_CLOEXEC) != 0) {
    CloseFd(listen_fd);
    LOG(ERROR) << "Cannot start http server for devtools.";
    return ServerOrReason(NotStartedReason::kCannotListen);
  }
  // Written only after listen has succeeded, so the port is known and a client that reads the file
  // can connect at once; the kernel queues it until the thread accepts.
  if (!active_port_file.empty()) {
    base::WriteFile(active_port_file,
                    std::to_string(bound_port) + "\n/devtools/browser\n");
  }
  // The constructor is private, so std::make_unique could not call it.
  return ServerOrReason(
      std::unique_ptr<RemoteDebuggingServer>(new RemoteDebuggingServer(
          listen_fd, wake[0], wake[1], bound_port, active_port_file)));
}

// Starting thread_ runs Serve at once, so it must stay the last member declared: members are
// initialized in declaration order, and Serve reads the descriptors.
RemoteDebuggingServer::RemoteDebuggingServer(int listen_fd,
                                             int wake_read_fd,
                                             int wake_write_fd,
                                             uint16_t port,
                                             base::FilePath active_port_file)
    : listen_fd_(listen_fd),
      wake_read_fd_(wake_read_fd),
      wake_write_fd_(wake_write_fd),
      port_(port),
      active_port_file_(std::move(active_port_file)),
      thread_(&RemoteDebuggingServer::Serve, this) {}

// Blocks until a connection being answered is finished. Closing the descriptors before the join
// would let their numbers be reused while Serve still polls them.
RemoteDebuggingServer::~RemoteDebuggingServer() {
  const char stop = 0;
  while (write(wake_write_fd_, &stop, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
  CloseFd(listen_fd_);
  CloseFd(wake_read_fd_);
  CloseFd(wake_write_fd_);
  if (!active_port_file_.empty()) {
    base::DeleteFile(active_port_file_);
  }
}

void RemoteDebuggingServer::Serve() {
  for (;;) {
    // Waits without a timeout, so the wake pipe is what ends an idle wait when the server is to
    // stop.
    pollfd waits[2] = {{listen_fd_, POLLIN, 0}, {wake_read_fd_, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    // Looked at before the listener, so a stop wins over clients that are still queued. The byte
    // can stay unread because the pipe is closed after the join.
    if (waits[1].revents != 0) {
      return;
    }
    if (waits[0].revents & POLLIN) {
      const int connection =
          accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection >= 0) {
        AnswerConnection(connection);
        close(connection);
      }
    }
  }
}
