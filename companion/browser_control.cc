// browser-control: a stand-in of the companion control process. A ROUTER on
// the loopback port derived from a server name; prints every frame it
// receives, decoding client messages as FromBrowser, and runs the commands of
// its standard input (announce, broadcast-hex, server-message) for every
// client that said CONNECT. Runs until SIGINT or SIGTERM.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <zmq.hpp>

#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/ipc_utils.h"
#include "zelk/proto/control_messages.pb.h"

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

// The bytes of an even number of hex digits; nothing for anything else.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0)
    return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::string Quoted(const std::string& text) {
  return "\"" + Escaped(text) + "\"";
}

// What a client message says, as one line. The frame carries no length, so
// the browser's encoding may arrive cut (a refusal is one byte 0x12): such a
// text is reported, not guessed at.
std::string DescribeClientMessage(std::string_view text) {
  FromBrowser message;
  if (!message.ParseFromArray(text.data(), static_cast<int>(text.size()))) {
    return "[browser-control] client message of " +
           std::to_string(text.size()) +
           " byte(s) does not decode as FromBrowser: hex=" + Hex(text);
  }
  switch (message.body_case()) {
    case FromBrowser::kBrowserInfo: {
      const ZelkBrowserInfo& info = message.browser_info();
      return "[browser-control] account report: account_name=" +
             Quoted(info.account_name()) + " user=" + Quoted(info.user()) +
             " version=" +
             (info.has_version() ? Quoted(info.version()) : "unset") +
             " client_upgrade_regional_url=" +
             (info.has_client_upgrade_regional_url()
                  ? Quoted(info.client_upgrade_regional_url())
                  : "unset");
    }
    case FromBrowser::kUpgradeConfirmation:
      return std::string("[browser-control] upgrade confirmation: confirmed=") +
             (message.upgrade_confirmation().confirmed() ? "true" : "false");
    case FromBrowser::BODY_NOT_SET:
      break;
  }
  return "[browser-control] client message without a body: hex=" + Hex(text);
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
      // A browser connects once per run, so after a restart of this process
      // its reports are the only sign of it: they count as connected too.
      if (frame.type == static_cast<int32_t>(MessageType::CLIENT_MESSAGE)) {
        Print(DescribeClientMessage(text));
        clients_.insert(id);
      }
      if (frame.type == static_cast<int32_t>(MessageType::CONNECT))
        clients_.insert(id);
      else if (frame.type == static_cast<int32_t>(MessageType::DISCONNECT))
        clients_.erase(id);
    }
  }

  // One command line of the console.
  void RunCommand(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      return;
    const size_t space = line.find(' ');
    const std::string_view command = line.substr(0, space);
    const std::string_view argument = space == std::string_view::npos
                                          ? std::string_view()
                                          : line.substr(space + 1);
    if (command == "announce" && !argument.empty()) {
      ToBrowser message;
      message.mutable_upgrade_available()->set_version(std::string(argument));
      std::string bytes;
      if (!message.SerializeToString(&bytes)) {
        Print("[browser-control] announce: cannot encode version " +
              Quoted(std::string(argument)));
        return;
      }
      Print("[browser-control] announcing version " +
            Quoted(std::string(argument)));
      Send(MessageType::BROADCAST, bytes);
    } else if (command == "broadcast-hex" && !argument.empty()) {
      const std::optional<std::string> bytes = FromHex(argument);
      if (!bytes) {
        Print(
            "[browser-control] broadcast-hex: not an even number of hex "
            "digits: \"" +
            Escaped(argument) + "\"");
        return;
      }
      Send(MessageType::BROADCAST, *bytes);
    } else if (command == "server-message" && !argument.empty()) {
      Send(MessageType::SERVER_MESSAGE, argument);
    } else {
      Print("[browser-control] unknown command: \"" + Escaped(line) +
            "\" (commands: announce VERSION, broadcast-hex HEX, "
            "server-message TEXT)");
    }
  }

  // Sends one frame of `type` to every connected client. The frame holds at
  // most 251 bytes and the peer reads up to the first zero byte; say so when
  // that will cut the text.
  void Send(MessageType type, std::string_view text) {
    const size_t zero = text.find('\0');
    if (zero != std::string_view::npos && zero < zelk::ipc::kMaxFrameText) {
      Print("[browser-control] note: a zero byte at offset " +
            std::to_string(zero) + ": the browser will read only " +
            std::to_string(zero) + " of " + std::to_string(text.size()) +
            " byte(s)");
    } else if (text.size() > zelk::ipc::kMaxFrameText) {
      Print("[browser-control] note: " + std::to_string(text.size()) +
            " bytes do not fit a frame: the browser will read only " +
            std::to_string(zelk::ipc::kMaxFrameText));
    }
    const IpcFrame frame =
        zelk::ipc::make_frame(type, text.data(), text.size());
    int sent = 0;
    for (const std::string& id : clients_) {
      try {
        socket_.send(zmq::buffer(id), zmq::send_flags::sndmore);
        socket_.send(zmq::buffer(&frame, sizeof(frame)), zmq::send_flags::none);
        ++sent;
      } catch (const zmq::error_t& e) {
        Print("[browser-control] " +
              std::string(TypeName(static_cast<int32_t>(type))) + " to " +
              Escaped(id) + " failed: " + e.what());
      }
    }
    Print(std::string("[browser-control] ") +
          (type == MessageType::BROADCAST ? "broadcast" : "server message") +
          " to " + std::to_string(sent) + " client(s): \"" + Escaped(text) +
          "\" hex=" + Hex(text));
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
            RunCommand(pending);
          pending.clear();
          continue;
        }
        pending.append(buffer, static_cast<size_t>(got));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
          RunCommand(std::string_view(pending).substr(0, end));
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
    if (arg.substr(0, kServerNameFlag.size()) == kServerNameFlag &&
        arg.size() > kServerNameFlag.size()) {
      server_name = std::string(arg.substr(kServerNameFlag.size()));
    } else {
      std::fprintf(stderr,
                   "browser-control: unknown argument: %s\n"
                   "usage: browser-control [--server-name=NAME]\n"
                   "commands on standard input, one a line: announce VERSION, "
                   "broadcast-hex HEX, server-message TEXT\n",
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
