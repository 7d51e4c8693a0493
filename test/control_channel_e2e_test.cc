// Starts the companion stand-in browser-control and the demonstration client
// as real processes and checks what crossed the control channel.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

extern char** environ;

namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// A child process with its output in a file and, optionally, its standard
// input on a pipe the test writes to.
class Process {
 public:
  Process(const std::vector<std::string>& argv,
          const std::string& output_path,
          bool with_console)
      : output_path_(output_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int console[2] = {-1, -1};
    if (with_console) {
      if (::pipe2(console, O_CLOEXEC) != 0)
        return;
      posix_spawn_file_actions_adddup2(&actions, console[0], STDIN_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null",
                                       O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     output_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) !=
        0) {
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (with_console) {
      ::close(console[0]);
      console_fd_ = console[1];
    }
  }

  ~Process() {
    CloseConsole();
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool started() const { return pid_ > 0; }
  std::string Output() const { return ReadFile(output_path_); }

  void WriteLine(const std::string& line) {
    const std::string data = line + "\n";
    ASSERT_EQ(::write(console_fd_, data.data(), data.size()),
              static_cast<ssize_t>(data.size()));
  }

  void CloseConsole() {
    if (console_fd_ >= 0)
      ::close(console_fd_);
    console_fd_ = -1;
  }

  // Waits for the output to match `pattern`; false when the process ended
  // or the deadline passed first.
  bool WaitForOutput(const std::regex& pattern, seconds timeout = seconds(30)) {
    const auto deadline = steady_clock::now() + timeout;
    while (steady_clock::now() < deadline) {
      if (std::regex_search(Output(), pattern))
        return true;
      if (HasExited())
        return std::regex_search(Output(), pattern);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool HasExited() {
    if (exited_)
      return true;
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
    }
    return exited_;
  }

  // Exit code, or -1 when it did not end in time or ended by a signal.
  int WaitForExit(seconds timeout = seconds(60)) {
    const auto deadline = steady_clock::now() + timeout;
    while (!HasExited() && steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!exited_ || !WIFEXITED(status_))
      return -1;
    return WEXITSTATUS(status_);
  }

  void Signal(int signal) { ::kill(pid_, signal); }

 private:
  std::string output_path_;
  pid_t pid_ = -1;
  int console_fd_ = -1;
  bool exited_ = false;
  int status_ = 0;
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

// The routing identity a demonstration client printed, once it did.
std::string IdentityOf(Process& client) {
  const std::regex pattern("Generated identity: ([0-9]+_[0-9a-f]{8})");
  std::smatch match;
  if (!client.WaitForOutput(pattern))
    return "";
  const std::string output = client.Output();
  std::regex_search(output, match, pattern);
  return match[1];
}

class ControlChannelEndToEndTest : public ::testing::Test {
 protected:
  // Waits until the companion printed the CONNECT of `identity` (clients of
  // other tests may reach this port too).
  static bool WaitForConnect(Process& companion, const std::string& identity) {
    return !identity.empty() &&
           companion.WaitForOutput(std::regex("frame from " + identity +
                                              ": size=256 type=1 \\(CONNECT\\) "
                                              "text=\"hello\" hex=68656c6c6f"));
  }

  void SetUp() override {
    char dir_template[] = "/tmp/zelk_ipc_e2e_XXXXXX";
    ASSERT_NE(::mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
  }
  void TearDown() override {
    std::remove((dir_ + "/companion.log").c_str());
    std::remove((dir_ + "/client.log").c_str());
    std::remove((dir_ + "/client2.log").c_str());
    ::rmdir(dir_.c_str());
  }

  // Starts browser-control on a server name of this test's own; another name
  // is tried when a port is taken by someone else.
  std::unique_ptr<Process> StartCompanion(std::string* server_name) {
    bool spawned = true;
    for (int attempt = 0; attempt < 10 && spawned; ++attempt) {
      *server_name = "zelk_ipc_e2e_" + std::to_string(::getpid()) + "_" +
                     std::to_string(attempt);
      if (auto companion =
              TryStartCompanion({"--server-name=" + *server_name}, &spawned))
        return companion;
    }
    return nullptr;
  }

  // Starts browser-control on the default name. Its port is fixed, so while
  // another run on this machine holds it, the start is tried again.
  std::unique_ptr<Process> StartCompanionOnTheDefaultName() {
    const auto deadline = steady_clock::now() + seconds(90);
    bool spawned = true;
    while (spawned && steady_clock::now() < deadline) {
      if (auto companion = TryStartCompanion({}, &spawned))
        return companion;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return nullptr;
  }

  // A companion that listens, or null; `spawned` tells whether it ran at all.
  std::unique_ptr<Process> TryStartCompanion(
      const std::vector<std::string>& arguments,
      bool* spawned) {
    std::vector<std::string> argv = {BROWSER_CONTROL_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto companion = std::make_unique<Process>(argv, dir_ + "/companion.log",
                                               /*with_console=*/true);
    *spawned = companion->started();
    if (*spawned && companion->WaitForOutput(
                        std::regex("listening on tcp://127\\.0\\.0\\.1:")))
      return companion;
    return nullptr;
  }

  std::string dir_;
};

// Run once on a server name of the test's own and once on the name both
// programs take by default, as the browser and its companion do.
class ControlChannelExchangeTest : public ControlChannelEndToEndTest,
                                   public testing::WithParamInterface<bool> {
 protected:
  bool on_default_name() const { return GetParam(); }
};

TEST_P(ControlChannelExchangeTest, ClientAndCompanionExchangeFrames) {
  std::string server_name = "zelk_ipc_server_queue";
  auto companion = on_default_name() ? StartCompanionOnTheDefaultName()
                                     : StartCompanion(&server_name);
  ASSERT_TRUE(companion);
  std::smatch listening;
  const std::string companion_start = companion->Output();
  ASSERT_TRUE(std::regex_search(
      companion_start, listening,
      std::regex("listening on (tcp://[0-9.:]+) \\(server name (.*)\\)")));
  EXPECT_EQ(listening[2], server_name);
  if (on_default_name()) {
    EXPECT_EQ(listening[1], "tcp://127.0.0.1:20669");
  }

  std::vector<std::string> argv = {ZELK_IPC_DEMO_PATH, "--wait-seconds=60"};
  if (!on_default_name())
    argv.push_back("--server-name=" + server_name);
  Process client(argv, dir_ + "/client.log", /*with_console=*/false);
  ASSERT_TRUE(client.started());
  const std::string id = IdentityOf(client);
  ASSERT_TRUE(WaitForConnect(*companion, id)) << companion->Output();
  // The demo sends its three messages right after connecting; broadcasting only once the last has
  // arrived keeps the order of the companion's output fixed.
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("frame from " + id + ".* text=\"demo message 3\"")))
      << companion->Output();
  companion->WriteLine("broadcast-hex " + Hex("update 2.0 ready"));
  EXPECT_EQ(client.WaitForExit(), 0) << client.Output();
  ASSERT_TRUE(companion->WaitForOutput(
      std::regex("frame from " + id + ".*\\(DISCONNECT\\)")))
      << companion->Output();

  const std::string from_client = client.Output();
  EXPECT_NE(from_client.find("[INFO] Connecting to server: " + server_name +
                             " (endpoint: " + std::string(listening[1]) + ")"),
            std::string::npos)
      << from_client;
  EXPECT_NE(from_client.find("demo: broadcast received: update 2.0 ready"),
            std::string::npos)
      << from_client;
  EXPECT_NE(from_client.find("[INFO] [SERVER BROADCAST] update 2.0 ready"),
            std::string::npos);

  // Every frame came from the identity the client generated, in order.
  const std::string frames = companion->Output();
  const std::vector<std::string> expected = {
      "frame from " + id + ": size=256 type=1 (CONNECT) text=\"hello\"",
      "frame from " + id +
          ": size=256 type=4 (CLIENT_MESSAGE) text=\"demo message 1\"",
      "frame from " + id +
          ": size=256 type=4 (CLIENT_MESSAGE) text=\"demo message 2\"",
      "frame from " + id +
          ": size=256 type=4 (CLIENT_MESSAGE) text=\"demo message 3\"",
      "broadcast to ",  // one client, or more when others reached the port
      " client(s): \"update 2.0 ready\"",
      "frame from " + id +
          ": size=256 type=4 (CLIENT_MESSAGE) text=\"demo got broadcast: "
          "update 2.0 ready\"",
      "frame from " + id +
          ": size=256 type=2 (DISCONNECT) text=\"Goodbye\" hex=476f6f64627965",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t found = frames.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << frames;
    at = found + line.size();
  }

  companion->Signal(SIGTERM);
  EXPECT_EQ(companion->WaitForExit(), 0) << companion->Output();
  EXPECT_NE(companion->Output().find("[browser-control] stopped"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ServerName,
                         ControlChannelExchangeTest,
                         testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "DefaultName" : "OwnName";
                         });

TEST_F(ControlChannelEndToEndTest, BroadcastReachesEveryConnectedClient) {
  std::string server_name;
  auto companion = StartCompanion(&server_name);
  ASSERT_TRUE(companion);
  Process first(
      {ZELK_IPC_DEMO_PATH, "--server-name=" + server_name, "--wait-seconds=60"},
      dir_ + "/client.log", /*with_console=*/false);
  Process second(
      {ZELK_IPC_DEMO_PATH, "--server-name=" + server_name, "--wait-seconds=60"},
      dir_ + "/client2.log", /*with_console=*/false);
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(WaitForConnect(*companion, IdentityOf(first)))
      << companion->Output();
  ASSERT_TRUE(WaitForConnect(*companion, IdentityOf(second)))
      << companion->Output();
  companion->WriteLine("broadcast-hex " + Hex("to all"));
  EXPECT_EQ(first.WaitForExit(), 0) << first.Output();
  EXPECT_EQ(second.WaitForExit(), 0) << second.Output();
  EXPECT_TRUE(companion->WaitForOutput(
      std::regex("broadcast to [0-9]+ client\\(s\\): \"to all\"")));
  for (Process* client : {&first, &second}) {
    EXPECT_NE(client->Output().find("demo: broadcast received: to all"),
              std::string::npos);
  }
}

TEST_F(ControlChannelEndToEndTest, CompanionRefusesUnknownArguments) {
  Process companion({BROWSER_CONTROL_PATH, "--bogus"}, dir_ + "/companion.log",
                    /*with_console=*/false);
  ASSERT_TRUE(companion.started());
  EXPECT_EQ(companion.WaitForExit(), 2);
  EXPECT_NE(companion.Output().find("unknown argument: --bogus"),
            std::string::npos);
}

}  // namespace
