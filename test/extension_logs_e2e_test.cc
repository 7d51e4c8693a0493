// Runs the built zelk_browser as a real process: the built-in extension's
// worker runs in the engine (Debian's chromium), records lines of its own log,
// and answers every log request of the session with a fresh snapshot, which
// the extension-logs reader reads back out of the worker's IndexedDB.

#include <cstdio>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/values.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

constexpr char kEngine[] = "/usr/lib/chromium/chromium";

// The number of processes whose command line holds `path`. The bracketed
// first character keeps pgrep's own shell from matching.
int ProcessesMatching(const std::string& path) {
  const std::string command =
      "pgrep -f -c -- '[" + path.substr(0, 1) + "]" + path.substr(1) + "'";
  FILE* pipe = popen(command.c_str(), "r");
  int count = -1;
  if (pipe && fscanf(pipe, "%d", &count) != 1) {
    count = -1;
  }
  if (pipe) {
    pclose(pipe);
  }
  return count;
}

TEST(ExtensionLogsE2ETest, TheWorkersOwnLinesComeBackInEverySnapshot) {
  if (!base::PathExists(base::FilePath(kEngine))) {
    GTEST_SKIP() << kEngine << " is missing: the engine's tests need Debian's "
                 << "chromium";
  }
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // Quotes, a closing bracket and a statement: spliced as code it would fail
  // or change the line; passed as a JSON value it comes back as it is.
  const std::string hostile = "it's \"quoted\" ); self.zelkBroken = 1; (";
  const base::FilePath script = dir.GetPath().Append("session.txt");
  ASSERT_TRUE(base::WriteFile(script, "extension logs add " + hostile +
                                          "\n"
                                          "logs fetch\n"
                                          "extension logs add second line\n"
                                          "logs fetch\n"
                                          "extension logs remove x\n"
                                          "quit\n"));
  const base::FilePath user_data = dir.GetPath().Append("user data");
  const zelk::test::ShellRun run = zelk::test::RunZelkBrowser(
      ZELK_BROWSER_PATH,
      {"--json", "--user-data-dir=" + user_data.value(),
       "--script=" + script.value()},
      dir.GetPath().Append("run"));
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const base::Value::Dict* added = run.Result("extension logs", 0);
  ASSERT_TRUE(added);
  ASSERT_EQ(added->FindBool("ok"), true) << added->DebugString();
  ASSERT_TRUE(added->FindString("text"));
  EXPECT_EQ(*added->FindString("text"), hostile);

  const std::vector<const base::Value::Dict*> fetches =
      run.Results("logs fetch");
  ASSERT_EQ(fetches.size(), 2u);
  std::vector<std::string> expected_lines = {hostile, "second line"};
  for (size_t i = 0; i < fetches.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fetches[i]->FindBool("found"), true);
    const base::Value::Dict* payload = fetches[i]->FindDict("payload");
    ASSERT_TRUE(payload);
    const std::string* log = payload->FindString("extension.log");
    ASSERT_TRUE(log);
    // Each snapshot is fresh: it holds the line added just before it.
    EXPECT_NE(log->find(" " + expected_lines[i] + "\n"), std::string::npos)
        << *log;
    EXPECT_NE(log->find("log snapshot requested"), std::string::npos);
    EXPECT_TRUE(payload->FindDict("extension_state.json"));
  }
  const base::Value::Dict* refused = run.Result("extension logs", 2);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->FindBool("ok"), false);

  // The browser's shutdown ended the engine with every process of it.
  EXPECT_EQ(ProcessesMatching(user_data.value()), 0);
}

}  // namespace
