// zelk_ipc_demo: connects one client through the flat interface to the
// companion process, sends a few messages, waits for one broadcast, answers
// it and disconnects. The library's own log lines go to standard output.
//
//   zelk_ipc_demo [--server-name=NAME] [--wait-seconds=N]
//
// Exits 0 when a broadcast arrived, 1 when none came in time, 2 on bad use.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "zelk_ipc.h"

namespace {

// Runs the client's callbacks against a main thread that sleeps on an Inbox: OnBroadcast fills it
// under the mutex and signals, and main wakes, copies the text and answers. OnStatus only prints.
// Both callbacks are registered before connecting, so nothing reported during the connect is
// missed, and the client is destroyed while the Inbox they point to is still in scope.
struct Inbox {
  std::mutex lock;
  std::condition_variable arrived;
  std::string broadcast;
  bool has_broadcast = false;
};

void OnBroadcast(const char* text, void* user_data) {
  auto* inbox = static_cast<Inbox*>(user_data);
  std::printf("demo: broadcast received: %s\n", text);
  std::fflush(stdout);
  {
    std::lock_guard<std::mutex> guard(inbox->lock);
    // Keeps the first broadcast only; later ones are printed but leave the stored text alone.
    if (!inbox->has_broadcast) {
      inbox->broadcast = text;
      inbox->has_broadcast = true;
    }
  }
  // Signals after the guard's block ends, so the woken main thread can take the mutex at once.
  inbox->arrived.notify_all();
}

void OnStatus(int32_t status, void*) {
  static const char* const kNames[] = {"disconnected", "connecting",
                                       "connected", "failed"};
  // The range check comes before the lookup: 3 prints "failed", while 4 or -1 prints "?" instead
  // of reading outside the table.
  std::printf("demo: status %d (%s)\n", status,
              status >= 0 && status <= 3 ? kNames[status] : "?");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string server_name;
  long wait_seconds = 30;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.rfind("--server-name=", 0) == 0) {
      server_name = std::string(arg.substr(14));
    } else if (arg.rfind("--wait-seconds=", 0) == 0) {
      char* end = nullptr;
      // 15 is the length of "--wait-seconds=". For "5x", strtol stops at the x, so the end check
      // rejects it.
      wait_seconds = std::strtol(argv[i] + 15, &end, 10);
      if (*end != '\0' || wait_seconds < 0) {
        std::fprintf(stderr, "zelk_ipc_demo: bad --wait-seconds: %s\n",
                     argv[i] + 15);
        return 2;
      }
    } else {
      std::fprintf(stderr,
                   "zelk_ipc_demo: unknown argument: %s\n"
                   "usage: zelk_ipc_demo [--server-name=NAME] "
                   "[--wait-seconds=N]\n",
                   argv[i]);
      return 2;
    }
  }

  // The config borrows server_name's buffer, so the string must stay unchanged while the config is
  // in use; no name, or an empty one, becomes null.
  zelk_ipc_client_config config = {
      server_name.empty() ? nullptr : server_name.c_str(), 0};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  if (!client) {
    std::fprintf(stderr, "zelk_ipc_demo: cannot create the client\n");
    zelk_ipc_cleanup();
    return 1;
  }
  Inbox inbox;
  zelk_ipc_client_set_broadcast_callback(client, OnBroadcast, &inbox);
  zelk_ipc_client_set_status_callback(client, OnStatus, nullptr);

  int rc = zelk_ipc_client_connect(client, "hello");
  std::printf("demo: connect -> %d\n", rc);
  // A failed connect skips the sends; a failed send is only printed and does not stop the loop.
  for (int i = 1; rc == ZELK_IPC_OK && i <= 3; ++i) {
    const std::string text = "demo message " + std::to_string(i);
    std::printf("demo: send '%s' -> %d\n", text.c_str(),
                zelk_ipc_client_send(client, text.c_str()));
  }
  std::fflush(stdout);

  // Stays false when the connect fails, which skips the wait and gives exit code 1.
  bool received = false;
  std::string broadcast;
  if (rc == ZELK_IPC_OK) {
    std::printf("demo: waiting up to %ld s for a broadcast\n", wait_seconds);
    std::fflush(stdout);
    std::unique_lock<std::mutex> guard(inbox.lock);
    // The predicate catches a broadcast that came before the wait began and ignores spurious
    // wakeups. Waiting releases the mutex, so OnBroadcast can store its text.
    received = inbox.arrived.wait_for(guard, std::chrono::seconds(wait_seconds),
                                      [&] { return inbox.has_broadcast; });
    broadcast = inbox.broadcast;
  }
  if (received) {
    const std::string answer = "demo got broadcast: " + broadcast;
    std::printf("demo: send '%s' -> %d\n", answer.c_str(),
                zelk_ipc_client_send(client, answer.c_str()));
  } else {
    std::printf("demo: no broadcast within %ld s\n", wait_seconds);
  }
  std::fflush(stdout);

  zelk_ipc_client_destroy(client);
  zelk_ipc_cleanup();
  std::printf("demo: done\n");
  return received ? 0 : 1;
}
