// browser-control: a stand-in of the companion control process. A ROUTER on
// the loopback port derived from a server name; prints every frame it
// receives and broadcasts each line of its standard input to every client
// that said CONNECT. Runs until SIGINT or SIGTERM.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include <zmq.hpp>

#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/ipc_utils.h"

namespace {

using zelk::ipc::IpcFrame;
using zelk::ipc::MessageType;

volatile sig_atomic_t g_stop = 0;

void OnSignal(int) {
  g_stop = 1;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Printable ASCII as it is, everything else as \xNN, so one frame is one
// line whatever its bytes.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
      out.push_back(static_cast<char>(c));
    } else {
      char code[8];
      std::snprintf(code, sizeof(code), "\\x%02x", c);
      out.append(code);
    }
  }
  return out;
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof(pair), "%02x", c);
    out.append(pair);
  }
  return out;
}

const char* TypeName(int32_t type) {
  switch (static_cast<MessageType>(type)) {
    case MessageType::CONNECT:
      return "CONNECT";
    case MessageType::DISCONNECT:
      return "DISCONNECT";
    case MessageType::BROADCAST:
      return "BROADCAST";
    case MessageType::CLIENT_MESSAGE:
      return "CLIENT_MESSAGE";
    case MessageType::SERVER_MESSAGE:
      return "SERVER_MESSAGE";
  }
  return "UNKNOWN";
}

class Companion {
 public:
  explicit Companion(const std::string& endpoint)
      : context_(1), socket_(context_, zmq::socket_type::router) {
    socket_.set(zmq::sockopt::linger, 0);
    socket_.bind(endpoint);
  }

  // Reads one routed message: the identity, then each part as a frame.
  void ReceiveFrames() {
    zmq::message_t identity;
    if (!socket_.recv(identity, zmq::recv_flags::dontwait))
      return;
    const std::string id = identity.to_string();
    bool more = identity.more();
    if (!more)
      Print("[browser-control] message from " + Escaped(id) + " without frame");
    while (more) {
      zmq::message_t part;
      if (!socket_.recv(part, zmq::recv_flags::none))
        return;
      more = part.more();
      const IpcFrame frame = zelk::ipc::read_frame(part.data(), part.size());
      const std::string_view text = zelk::ipc::frame_text(frame);
      Print("[browser-control] frame from " + Escaped(id) +
            ": size=" + std::to_string(part.size()) + " type=" +
            std::to_string(frame.type) + " (" + TypeName(frame.type) +
            ") text=\"" + Escaped(text) + "\" hex=" + Hex(text));
      if (frame.type == static_cast<int32_t>(MessageType::CONNECT))
        clients_.insert(id);
      else if (frame.type == static_cast<int32_t>(MessageType::DISCONNECT))
        clients_.erase(id);
    }
  }

  void Broadcast(std::string_view text) {
    const IpcFrame frame =
        zelk::ipc::make_frame(MessageType::BROADCAST, text.data(), text.size());
    int sent = 0;
    for (const std::string& id : clients_) {
      try {
        socket_.send(zmq::buffer(id), zmq::send_flags::sndmore);
        socket_.send(zmq::buffer(&frame, sizeof(frame)), zmq::send_flags::none);
        ++sent;
      } catch (const zmq::error_t& e) {
        Print("[browser-control] broadcast to " + Escaped(id) +
              " failed: " + e.what());
      }
    }
    Print("[browser-control] broadcast to " + std::to_string(sent) +
          " client(s): \"" + Escaped(text) + "\"");
  }

  int Run() {
    std::string pending;
    bool stdin_open = true;
    while (!g_stop) {
      zmq_pollitem_t items[] = {
          {socket_.handle(), 0, ZMQ_POLLIN, 0},
          {nullptr, STDIN_FILENO, ZMQ_POLLIN, 0},
      };
      // A bounded wait: a signal that lands between the g_stop check and the poll would otherwise
      // leave the companion waiting forever.
      const int rc = zmq_poll(items, stdin_open ? 2 : 1, 200);
      if (rc < 0) {
        if (errno == EINTR)
          continue;
        Print(std::string("[browser-control] poll failed: ") +
              zmq_strerror(errno));
        return 1;
      }
      if (items[0].revents & ZMQ_POLLIN)
        ReceiveFrames();
      if (stdin_open && (items[1].revents & (ZMQ_POLLIN | ZMQ_POLLERR))) {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (got <= 0) {
          if (got < 0 && errno == EINTR)
            continue;
          // Keep serving without a console.
          stdin_open = false;
          if (!pending.empty())
            Broadcast(pending);
          continue;
        }
        pending.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
          Broadcast(std::string_view(pending).substr(0, end));
          pending.erase(0, end + 1);
        }
      }
    }
    return 0;
  }

 private:
  zmq::context_t context_;
  zmq::socket_t socket_;
  std::set<std::string> clients_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string server_name = zelk::ipc::kDefaultServerName;
  constexpr std::string_view kServerNameFlag = "--server-name=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kServerNameFlag.size()) == kServerNameFlag) {
      server_name = std::string(arg.substr(kServerNameFlag.size()));
    } else {
      std::fprintf(stderr,
                   "browser-control: unknown argument: %s\n"
                   "usage: browser-control [--server-name=NAME]\n",
                   argv[i]);
      return 2;
    }
  }

  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);

  const std::string endpoint = zelk::ipc::endpoint_for_server(server_name);
  try {
    Companion companion(endpoint);
    Print("[browser-control] listening on " + endpoint + " (server name " +
          server_name + ")");
    const int rc = companion.Run();
    Print("[browser-control] stopped");
    return rc;
  } catch (const zmq::error_t& e) {
    std::fprintf(stderr, "browser-control: cannot listen on %s: %s\n",
                 endpoint.c_str(), e.what());
    return 1;
  }
}
