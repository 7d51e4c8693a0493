// Runs the built zelk_browser as a real process for the developer-tools gate:
// locked without a password, unlocked by a valid "devtools-password" (the
// remote-debugging server then answers on the loopback), and bad switches.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_split.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"
#include "zelk/devtools_password.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Applies to each wait on its own, one poll in ReadMore or the exit wait in Finish, so a browser
// that keeps printing may run longer than this in total.
constexpr base::TimeDelta kSessionTimeout = base::Seconds(120);
// The newlines are part of the match: the message must stand as a complete line, with another line
// break before it.
constexpr char kDisallowed[] =
    "\nDevTools remote debugging is disallowed by the system admin.\n";

// Sends a GET of `path` to 127.0.0.1:`port`; the whole answer, empty when
// nothing listens.
std::string HttpGet(int port, const std::string& path) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) ==
      0) {
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL makes a connection closed by the peer an error return instead of a SIGPIPE that
    // would kill the test process.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    ssize_t received;
    // Content-Length is not parsed, so the loop ends only when the server closes the connection or
    // recv fails.
    while ((received = recv(fd, buffer, sizeof(buffer), 0)) > 0) {
      answer.append(buffer, static_cast<size_t>(received));
    }
  }
  close(fd);
  return answer;
}

// One zelk_browser with --json, fed its commands through a pipe, so the test
// can act while it runs.
class Browser {
 public:
  Browser(const base::FilePath& user_data_dir,
          const base::FilePath& err_path,
          std::vector<std::string> switches)
      : err_path_(err_path) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the test's own pipe ends out of the child. A child that inherited in[1]
    // would hold its own input open and never see it end.
    CHECK_EQ(pipe2(in, O_CLOEXEC), 0);
    CHECK_EQ(pipe2(out, O_CLOEXEC), 0);
    // Errors go to a file, not a pipe, so the browser cannot block on unread error output while
    // the test reads only its standard output.
    const int err = open(err_path.value().c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // From a launcher folder without the companion, as the shared runner's.
    std::vector<std::string> argv = {
        zelk::test::IsolatedLauncher(ZELK_BROWSER_PATH,
                                     base::FilePath(err_path.value() + ".run")),
        "--json", "--user-data-dir=" + user_data_dir.value()};
    argv.insert(argv.end(), switches.begin(), switches.end());
    base::LaunchOptions options;
    options.fds_to_remap = {
        {in[0], STDIN_FILENO}, {out[1], STDOUT_FILENO}, {err, STDERR_FILENO}};
    process_ = base::LaunchProcess(argv, options);
    // The child has its own copies by now. If out[1] stayed open here, reading output_ would never
    // report the end and Finish would run into the poll time-out.
    close(in[0]);
    close(out[1]);
    close(err);
    input_ = in[1];
    output_ = out[0];
  }
  ~Browser() {
    if (input_ >= 0) {
      close(input_);
    }
    close(output_);
    // The exit code is still -1 when a failed ASSERT left the test before Finish, or when Finish
    // timed out; the process is then ended here so that it does not outlive the test.
    if (process_.IsValid() && exit_code_ < 0) {
      process_.Terminate(1, /*wait=*/true);
    }
  }

  // The next JSON line whose "event" is `event`; the lines before it are kept.
  std::optional<base::Value::Dict> WaitForEvent(const std::string& event) {
    for (;;) {
      // Looks first at lines already read but not yet searched, and reads more only when they run
      // out. A match at index 2 sets scanned_ to 3, so a second wait for the same event finds the
      // next one. Passed lines stay in lines_ for Result.
      for (size_t i = scanned_; i < lines_.size(); ++i) {
        const std::string* name = lines_[i].FindString("event");
        if (name && *name == event) {
          scanned_ = i + 1;
          return lines_[i].Clone();
        }
      }
      scanned_ = lines_.size();
      // Gives up when the output ends or no data comes within the time-out; only the time-out also
      // records a test failure.
      if (!ReadMore()) {
        return std::nullopt;
      }
    }
  }

  // Sends the remaining commands, ends the input and waits for the exit.
  void Finish(const std::string& commands) {
    if (!commands.empty()) {
      EXPECT_EQ(write(input_, commands.data(), commands.size()),
                static_cast<ssize_t>(commands.size()));
    }
    close(input_);
    input_ = -1;
    // Drains the output before waiting for the exit: a browser blocked on a full pipe could not
    // end. This also completes lines_ for Result.
    while (ReadMore()) {
    }
    if (!process_.WaitForExitWithTimeout(kSessionTimeout, &exit_code_)) {
      ADD_FAILURE() << "zelk_browser did not end within the time-out";
    }
    // Read only after the wait, so that err() holds what the browser wrote up to its exit.
    base::ReadFileToString(err_path_, &err_);
  }

  // Finds the n-th answer to `command`, counted from zero over all lines, whatever WaitForEvent
  // has passed. n drops only on a matching name: with n = 1 the first match compares 1 and leaves
  // 0, the second is returned. Null when there are fewer. The pointer goes into lines_, so a later
  // read may invalidate it.
  const base::Value::Dict* Result(const std::string& command,
                                  size_t n = 0) const {
    for (const base::Value::Dict& line : lines_) {
      const std::string* name = line.FindString("command");
      if (name && *name == command && n-- == 0) {
        return &line;
      }
    }
    return nullptr;
  }
  const std::string& err() const { return err_; }
  int exit_code() const { return exit_code_; }

 private:
  // Does one poll and one read. True means that bytes arrived, not that a line was completed, so
  // callers loop.
  bool ReadMore() {
    pollfd wait = {output_, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(kSessionTimeout.InMilliseconds())) <=
        0) {
      ADD_FAILURE() << "no output from zelk_browser";
      return false;
    }
    char buffer[4096];
    const ssize_t received = read(output_, buffer, sizeof(buffer));
    // Zero is the normal end of output, so no failure is recorded. Text left in pending_ without a
    // newline is not parsed.
    if (received <= 0) {
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(received));
    size_t end;
    // One read may hold several lines or part of one: after {"a":1}, a newline and {"b", the first
    // object is stored and {"b" waits in pending_ for the rest.
    while ((end = pending_.find('\n')) != std::string::npos) {
      std::optional<base::Value::Dict> line =
          base::JSONReader::ReadDict(pending_.substr(0, end));
      EXPECT_TRUE(line) << "not a JSON object: " << pending_.substr(0, end);
      if (line) {
        lines_.push_back(std::move(*line));
      }
      pending_.erase(0, end + 1);
    }
    return true;
  }

  base::FilePath err_path_;
  base::Process process_;
  int input_ = -1;
  int output_ = -1;
  int exit_code_ = -1;
  std::string pending_;
  std::string err_;
  std::vector<base::Value::Dict> lines_;
  // Index of the first line WaitForEvent has not yet searched.
  size_t scanned_ = 0;
};

class DevToolsGateE2ETest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  std::unique_ptr<Browser> Start(std::vector<std::string> switches) {
    // A fresh number for each start gives every browser its own profile folder and error file, so
    // runs within one test share no state.
    const std::string run = std::to_string(runs_++);
    return std::make_unique<Browser>(
        temp_dir_.GetPath().Append("user data " + run),
        temp_dir_.GetPath().Append("err" + run + ".txt"), std::move(switches));
  }

  base::ScopedTempDir temp_dir_;
  int runs_ = 0;
};

TEST_F(DevToolsGateE2ETest, LockedWithoutAPassword) {
  for (const std::vector<std::string>& switches :
       std::vector<std::vector<std::string>>{{},
                                             {"--remote-debugging-port=0"}}) {
    SCOPED_TRACE(switches.empty() ? "no switch" : switches[0]);
    std::unique_ptr<Browser> browser = Start(switches);
    std::optional<base::Value::Dict> state =
        browser->WaitForEvent("remote_debugging");
    ASSERT_TRUE(state);
    // FindBool returns an optional, so a missing key fails this check too instead of passing as
    // false.
    EXPECT_EQ(state->FindBool("started"), false);
    browser->Finish(
        "tab new\ndevtools allowed\ndevtools open\ndevtools open 0\nquit\n");
    EXPECT_EQ(browser->exit_code(), 0) << browser->err();
    EXPECT_THAT(browser->err(), HasSubstr(kDisallowed));

    ASSERT_TRUE(browser->Result("devtools allowed"));
    EXPECT_EQ(browser->Result("devtools allowed")->FindBool("allowed"), false);
    // The answer to "devtools open 0" is also listed under "devtools open", so the two commands
    // are results 0 and 1.
    for (size_t n : {0u, 1u}) {
      const base::Value::Dict* open = browser->Result("devtools open", n);
      ASSERT_TRUE(open);
      EXPECT_EQ(*open->FindString("devtools"), "refused");
    }
  }
}

TEST_F(DevToolsGateE2ETest, AValidPasswordUnlocksAndStartsTheServer) {
  const std::string password =
      zelk::compute_devtools_password(base::Time::Now());
  // Port 0 lets the system pick a free port; the event read below tells which one.
  std::unique_ptr<Browser> browser =
      Start({"--devtools-password=" + password, "--remote-debugging-port=0"});
  std::optional<base::Value::Dict> state =
      browser->WaitForEvent("remote_debugging");
  ASSERT_TRUE(state);
  ASSERT_EQ(state->FindBool("started"), true);
  const std::optional<int> port = state->FindInt("port");
  ASSERT_TRUE(port && *port > 0);

  const std::string answer = HttpGet(*port, "/json/version");
  ASSERT_THAT(answer, ::testing::StartsWith("HTTP/1.1 200 OK\r\n"));
  // Skips the four characters of the blank line that ends the headers, leaving the JSON body.
  std::optional<base::Value::Dict> version =
      base::JSONReader::ReadDict(answer.substr(answer.find("\r\n\r\n") + 4));
  ASSERT_TRUE(version) << answer;
  EXPECT_EQ(*version->FindString("Protocol-Version"), "1.3");

  browser->Finish(
      "tab new\ndevtools allowed\ndevtools open\ndevtools open\n"
      "devtools open 0\nprofile new Work\ntab new\ndevtools open\nquit\n");
  EXPECT_EQ(browser->exit_code(), 0) << browser->err();
  // The last open is refused too, as the table below expects, but without this message.
  EXPECT_THAT(browser->err(), Not(HasSubstr("disallowed")));
  EXPECT_EQ(browser->Result("devtools allowed")->FindBool("allowed"), true);
  // In command order: the first open opens, the repeat closes, "devtools open 0" opens again, and
  // the one in the new profile Work is refused.
  const char* const kExpected[] = {"opened", "closed", "opened", "refused"};
  for (size_t n = 0; n < std::size(kExpected); ++n) {
    const base::Value::Dict* open = browser->Result("devtools open", n);
    ASSERT_TRUE(open) << n;
    EXPECT_EQ(*open->FindString("devtools"), kExpected[n]) << n;
  }
  // Stopped with the browser.
  EXPECT_EQ(HttpGet(*port, "/json/version"), "");
}

TEST_F(DevToolsGateE2ETest, BadSwitchesAreRefusedClearly) {
  const std::string password =
      zelk::compute_devtools_password(base::Time::Now());
  // A port in use: the test holds it.
  const int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so bind picks a free one and getsockname reads it back.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length),
            0);
  const std::string taken_port = std::to_string(ntohs(address.sin_port));

  const struct {
    std::vector<std::string> switches;
    const char* err_part;
  } kCases[] = {
      {{"--devtools-password="}, kDisallowed},
      {{"--devtools-password=" + std::string(100000, 'a')}, kDisallowed},
      {{"--devtools-password=\xc3\xa9" + password.substr(2)}, kDisallowed},
      {{"--devtools-password=" + password + " "}, kDisallowed},
      {{"--devtools-password=" + password, "--remote-debugging-port=65535"},
       "Invalid http debugger port number"},
      {{"--devtools-password=" + password, "--remote-debugging-port=-3"},
       "Invalid http debugger port number"},
      {{"--devtools-password=" + password,
        "--remote-debugging-port=" + taken_port},
       "Cannot start http server for devtools."},
  };
  for (const auto& c : kCases) {
    // Cut to 60 characters because one case is 100000 characters long.
    SCOPED_TRACE(c.switches.back().substr(0, 60));
    std::unique_ptr<Browser> browser = Start(c.switches);
    std::optional<base::Value::Dict> state =
        browser->WaitForEvent("remote_debugging");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->FindBool("started"), false);
    browser->Finish("quit\n");
    // A refused switch only keeps the server from starting; the browser still runs and exits
    // normally.
    EXPECT_EQ(browser->exit_code(), 0) << browser->err();
    EXPECT_THAT(browser->err(), HasSubstr(c.err_part));
    // No password is ever repeated.
    EXPECT_THAT(browser->err(), Not(HasSubstr(password.substr(2, 20))));
  }
  // Held until all cases have run, as the last one needs the port to be in use.
  close(taken);
}

}  // namespace
