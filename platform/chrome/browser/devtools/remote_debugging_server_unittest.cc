/*
 * Exercises the debugging server through real loopback sockets, a temporary user data directory
 * and a scoped command line. Each test sets switches or preferences, calls GetInstance, and then
 * checks the result, the HTTP answers and the port file. Servers that start do so on port 0 and
 * report the port they got, so the tests need no fixed free port.
 */
#include "chrome/browser/devtools/remote_debugging_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

using Reason = RemoteDebuggingServer::NotStartedReason;

// Sends `request` to 127.0.0.1:`port` and returns the whole answer; empty
// when nothing listens.
std::string Exchange(uint16_t port, const std::string& request) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ==
      0) {
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    ssize_t received;
    // Reads until the server closes the connection, which it does after each answer; no
    // Content-Length parsing is needed.
    while ((received = recv(fd, buffer, sizeof(buffer), 0)) > 0) {
      answer.append(buffer, static_cast<size_t>(received));
    }
  }
  close(fd);
  return answer;
}

// Gives each test its own user data directory, process command line and local state. Members are
// destroyed in reverse order, so the path override ends before the directory it points to is
// deleted.
class RemoteDebuggingServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(user_data_dir_.CreateUniqueTempDir());
    // The override is optional because its path exists only once the temporary directory has been
    // created.
    path_override_.emplace(chrome::DIR_USER_DATA, user_data_dir_.GetPath());
    // GetInstance reads the remote debugging preference from this store, so it has to be
    // registered first.
    chrome::RegisterLocalState(local_state_.registry());
  }

  void SetSwitch(const std::string& name, const std::string& value) {
    command_line_.GetProcessCommandLine()->AppendSwitchASCII(name, value);
  }
  base::FilePath ActivePortFile() const {
    return user_data_dir_.GetPath().Append(kDevToolsActivePortFileName);
  }

  base::ScopedTempDir user_data_dir_;
  std::optional<base::ScopedPathOverride> path_override_;
  base::test::ScopedCommandLine command_line_;
  TestingPrefServiceSimple local_state_;
};

// Follows one server from start to stop: the version answer, each error status, the port file, and
// the silence after destruction.
TEST_F(RemoteDebuggingServerTest, ListensOnTheLoopbackAndAnswersVersion) {
  SetSwitch("remote-debugging-port", "0");
  RemoteDebuggingServer::ServerOrReason server =
      RemoteDebuggingServer::GetInstance(&local_state_);
  ASSERT_TRUE(server.has_value());
  const uint16_t port = server.value()->port();
  // The port reported must be the one the system chose, not the 0 that was asked for.
  ASSERT_NE(port, 0);

  const std::string answer =
      Exchange(port, "GET /json/version HTTP/1.1\r\nHost: x\r\n\r\n");
  ASSERT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
  // Adding 4 skips the "\r\n\r\n" that ends the head, leaving the JSON body.
  std::optional<base::Value> json =
      base::JSONReader::Read(answer.substr(answer.find("\r\n\r\n") + 4));
  ASSERT_TRUE(json && json->is_dict()) << answer;
  EXPECT_EQ(*json->GetDict().FindString("Protocol-Version"), "1.3");
  EXPECT_TRUE(json->GetDict().FindString("Browser"));

  EXPECT_TRUE(Exchange(port, "GET /json/list HTTP/1.1\r\n\r\n")
                  .starts_with("HTTP/1.1 404 "));
  EXPECT_TRUE(Exchange(port, "POST /json/version HTTP/1.1\r\n\r\n")
                  .starts_with("HTTP/1.1 405 "));
  // "garbage" has no spaces, so the request line cannot be split into method and path.
  EXPECT_TRUE(Exchange(port, "garbage\r\n\r\n").starts_with("HTTP/1.1 400 "));
  // These 10005 bytes contain no blank line, so the server keeps reading until the head passes
  // 8192 bytes and then answers 431.
  EXPECT_TRUE(Exchange(port, "GET /" + std::string(10000, 'a'))
                  .starts_with("HTTP/1.1 431 "));

  std::string active_port;
  ASSERT_TRUE(base::ReadFileToString(ActivePortFile(), &active_port));
  EXPECT_EQ(active_port, std::to_string(port) + "\n/devtools/browser\n");

  // Stopped: nothing listens and the file is gone.
  server.value().reset();
  EXPECT_EQ(Exchange(port, "GET /json/version HTTP/1.1\r\n\r\n"), "");
  EXPECT_FALSE(base::PathExists(ActivePortFile()));
}

// Covers values on both sides of the accepted range, one too large for an int, text that is not a
// whole number, the pipe switch and an unrelated switch. All of them count as not requested, not
// as a failure to listen.
TEST_F(RemoteDebuggingServerTest, RefusesWhatItCannotStart) {
  struct Case {
    const char* name;
    const char* value;
    Reason reason;
  } kCases[] = {
      {"remote-debugging-port", "-1", Reason::kNotRequested},
      {"remote-debugging-port", "65535", Reason::kNotRequested},
      {"remote-debugging-port", "99999999999", Reason::kNotRequested},
      {"remote-debugging-port", "12ab", Reason::kNotRequested},
      {"remote-debugging-port", "", Reason::kNotRequested},
      {"remote-debugging-pipe", "", Reason::kNotRequested},
      {"other-switch", "1", Reason::kNotRequested},
  };
  for (const Case& c : kCases) {
    // Scoped to one pass of the loop, so a switch from one case does not carry over into the next.
    base::test::ScopedCommandLine command_line;
    command_line.GetProcessCommandLine()->AppendSwitchASCII(c.name, c.value);
    RemoteDebuggingServer::ServerOrReason server =
        RemoteDebuggingServer::GetInstance(&local_state_);
    ASSERT_FALSE(server.has_value()) << c.name << "=" << c.value;
    EXPECT_EQ(server.error(), c.reason) << c.name << "=" << c.value;
    // A refused start must not leave a port file that names no server.
    EXPECT_FALSE(base::PathExists(ActivePortFile()));
  }
}

// Asks for a port that a live server holds. SO_REUSEADDR must not let the second one share it.
TEST_F(RemoteDebuggingServerTest, APortInUseIsNotListenedOn) {
  SetSwitch("remote-debugging-port", "0");
  RemoteDebuggingServer::ServerOrReason first =
      RemoteDebuggingServer::GetInstance(&local_state_);
  ASSERT_TRUE(first.has_value());
  const uint16_t port = first.value()->port();

  // Replaces the fixture's "0" with the port in use, for the rest of this test.
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitchASCII(
      "remote-debugging-port", std::to_string(port));
  RemoteDebuggingServer::ServerOrReason second =
      RemoteDebuggingServer::GetInstance(&local_state_);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), Reason::kCannotListen);
  // The first still answers.
  EXPECT_TRUE(Exchange(port, "GET /json/version HTTP/1.1\r\n\r\n")
                  .starts_with("HTTP/1.1 200 "));
}

TEST_F(RemoteDebuggingServerTest, PolicyRefusesAndAStaleFileGoes) {
  // Plays the part of a file left behind by an earlier run.
  ASSERT_TRUE(base::WriteFile(ActivePortFile(), "9222\n/devtools/browser\n"));
  // The switch is valid, so the refusal below comes from the preference and not from a missing
  // request.
  SetSwitch("remote-debugging-port", "0");
  local_state_.SetBoolean(prefs::kDevToolsRemoteDebuggingAllowed, false);
  RemoteDebuggingServer::ServerOrReason server =
      RemoteDebuggingServer::GetInstance(&local_state_);
  ASSERT_FALSE(server.has_value());
  EXPECT_EQ(server.error(), Reason::kDisabledByPolicy);
  // The file goes although the server was refused, because the deletion comes before the checks.
  EXPECT_FALSE(base::PathExists(ActivePortFile()));
}

}  // namespace
