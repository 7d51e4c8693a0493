// control_message_sender: a test-only browser side of the control protocol.
// Connects one client through the flat interface, sends the messages its
// arguments name, encoded with the product's zelk::EncodeForControlChannel,
// and prints each broadcast it receives as hex and decoded with
// zelk::DecodeFromControlChannel.
//
//   control_message_sender --server-name=NAME [--account=A] [--user=U]
//       [--url=X] [--send=report|accept|refuse]... [--await-broadcasts=N]
//
// Each --send=report sends the account, user and (when given) regional
// address named before it, with the product version. Then it stays connected
// until its standard input ends, as a send is only queued: disconnecting at
// once could drop it. Exits 0 when every send succeeded and the awaited
// broadcasts arrived within 30 s, 1 otherwise, 2 on bad use.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "zelk/control_protocol.h"
#include "zelk/version.h"
#include "zelk_ipc.h"

namespace {

struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  int broadcasts = 0;
};

std::string Hex(std::string_view bytes) {
  std::string out;
  char pair[4];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof(pair), "%02x", c);
    out.append(pair);
  }
  return out;
}

void OnBroadcast(const char* text, void* user_data) {
  ToBrowser message;
  std::string decoded = "does not decode";
  if (zelk::DecodeFromControlChannel(text, &message)) {
    decoded = message.has_upgrade_available()
                  ? "version=\"" + message.upgrade_available().version() + "\""
                  : "no body";
  }
  std::printf("sender: broadcast hex=%s %s\n", Hex(text).c_str(),
              decoded.c_str());
  std::fflush(stdout);
  auto* inbox = static_cast<Inbox*>(user_data);
  {
    std::lock_guard<std::mutex> guard(inbox->lock);
    ++inbox->broadcasts;
  }
  inbox->arrived.notify_all();
}

int Usage(std::string_view problem) {
  std::fprintf(stderr,
               "control_message_sender: %.*s\n"
               "usage: control_message_sender --server-name=NAME [--account=A] "
               "[--user=U] [--url=X] [--send=report|accept|refuse]... "
               "[--await-broadcasts=N]\n",
               static_cast<int>(problem.size()), problem.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string server_name;
  std::string account, user;
  std::optional<std::string> url;
  std::vector<FromBrowser> messages;
  int await_broadcasts = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value_of = [&](std::string_view flag) -> std::optional<std::string> {
      if (arg.substr(0, flag.size()) != flag)
        return std::nullopt;
      return std::string(arg.substr(flag.size()));
    };
    if (auto v = value_of("--server-name=")) {
      server_name = *v;
    } else if (auto v = value_of("--account=")) {
      account = *v;
    } else if (auto v = value_of("--user=")) {
      user = *v;
    } else if (auto v = value_of("--url=")) {
      url = *v;
    } else if (auto v = value_of("--await-broadcasts=")) {
      await_broadcasts = std::atoi(v->c_str());
    } else if (auto v = value_of("--send=")) {
      FromBrowser message;
      if (*v == "report") {
        ZelkBrowserInfo* info = message.mutable_browser_info();
        info->set_account_name(account);
        info->set_user(user);
        info->set_version(zelk::kZelkProductVersion);
        if (url)
          info->set_client_upgrade_regional_url(*url);
      } else if (*v == "accept" || *v == "refuse") {
        message.mutable_upgrade_confirmation()->set_confirmed(*v == "accept");
      } else {
        return Usage("unknown message: " + *v);
      }
      messages.push_back(std::move(message));
    } else {
      return Usage(std::string("unknown argument: ") + argv[i]);
    }
  }
  if (server_name.empty())
    return Usage("--server-name is required");

  zelk_ipc_client_config config = {server_name.c_str(), 0};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  if (!client) {
    std::fprintf(stderr, "control_message_sender: cannot create the client\n");
    return 1;
  }
  Inbox inbox;
  zelk_ipc_client_set_broadcast_callback(client, &OnBroadcast, &inbox);
  int failures = 0;
  const int connected = zelk_ipc_client_connect(client, "hello");
  std::printf("sender: connect -> %d\n", connected);
  if (connected != ZELK_IPC_OK)
    ++failures;
  for (const FromBrowser& message : messages) {
    const std::string text = zelk::EncodeForControlChannel(message);
    const int rc = zelk_ipc_client_send(client, text.c_str());
    std::printf("sender: sent hex=%s -> %d\n", Hex(text).c_str(), rc);
    std::fflush(stdout);
    if (rc != ZELK_IPC_OK)
      ++failures;
  }
  if (await_broadcasts > 0) {
    std::unique_lock<std::mutex> guard(inbox.lock);
    if (!inbox.arrived.wait_for(guard, std::chrono::seconds(30), [&] {
          return inbox.broadcasts >= await_broadcasts;
        })) {
      std::printf("sender: only %d of %d broadcast(s) arrived\n",
                  inbox.broadcasts, await_broadcasts);
      ++failures;
    }
  }
  std::printf("sender: holding until the input ends\n");
  std::fflush(stdout);
  char buffer[256];
  while (std::fread(buffer, 1, sizeof(buffer), stdin) > 0) {
  }
  zelk_ipc_client_destroy(client);
  zelk_ipc_cleanup();
  std::printf("sender: done\n");
  return failures == 0 ? 0 : 1;
}
