// Mirrors the platform's RemoteDebuggingServer (chrome/browser/devtools/
// remote_debugging_server.h): the browser's developer-tools protocol server,
// started once at start-up from the command line. GetInstance refuses with
// kDisabledByPolicy while the local-state preference
// "devtools.remote_debugging.allowed" is false; otherwise the switch
// "remote-debugging-port" (0 to 65534; 0 picks a free port) starts an HTTP
// server on 127.0.0.1 that answers GET /json/version, and the port is written
// to "DevToolsActivePort" in the user data directory, as the platform does,
// until the server stops. Without the switch: kNotRequested. The server stops
// when destroyed. Left out: the protocol itself (targets, WebSocket sessions),
// the pipe transport ("remote-debugging-pipe" is refused with an ERROR line),
// custom front ends and the user-enabled preference.
#ifndef CHROME_BROWSER_DEVTOOLS_REMOTE_DEBUGGING_SERVER_H_
#define CHROME_BROWSER_DEVTOOLS_REMOTE_DEBUGGING_SERVER_H_

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <variant>

#include "base/files/file_path.h"

class PrefService;

// The file in the user data directory that names the listening port.
inline constexpr char kDevToolsActivePortFileName[] = "DevToolsActivePort";

class RemoteDebuggingServer {
 public:
  enum class NotStartedReason {
    kNotRequested,
    kDisabledByPolicy,
    // The port could not be listened on (taken, or not allowed).
    kCannotListen,
  };

  // The started server or why none started (the shape of base::expected).
  class ServerOrReason {
   public:
    explicit ServerOrReason(std::unique_ptr<RemoteDebuggingServer> server)
        : value_(std::move(server)) {}
    explicit ServerOrReason(NotStartedReason reason) : value_(reason) {}

    bool has_value() const {
      return std::holds_alternative<std::unique_ptr<RemoteDebuggingServer>>(
          value_);
    }
    std::unique_ptr<RemoteDebuggingServer>& value() {
      return std::get<std::unique_ptr<RemoteDebuggingServer>>(value_);
    }
    NotStartedReason error() const {
      return std::get<NotStartedReason>(value_);
    }

   private:
    std::variant<std::unique_ptr<RemoteDebuggingServer>, NotStartedReason>
        value_;
  };

  // UI thread, once at start-up, after the last-used profile is loaded.
  static ServerOrReason GetInstance(PrefService* local_state);

  RemoteDebuggingServer(const RemoteDebuggingServer&) = delete;
  RemoteDebuggingServer& operator=(const RemoteDebuggingServer&) = delete;
  // Stops listening and removes "DevToolsActivePort".
  ~RemoteDebuggingServer();

  uint16_t port() const { return port_; }

 private:
  RemoteDebuggingServer(int listen_fd,
                        int wake_read_fd,
                        int wake_write_fd,
                        uint16_t port,
                        base::FilePath active_port_file);

  // The server thread: accepts and answers one connection at a time until
  // woken for the stop.
  void Serve();

  const int listen_fd_;
  const int wake_read_fd_;
  const int wake_write_fd_;
  const uint16_t port_;
  const base::FilePath active_port_file_;
  std::thread thread_;
};

#endif  // CHROME_BROWSER_DEVTOOLS_REMOTE_DEBUGGING_SERVER_H_
