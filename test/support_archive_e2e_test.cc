// Collects the support archive through zelk_browser as a real process, with
// the built-in extension's service worker in the real engine, while the
// product log grows past its rotation threshold and is rotated; the archives
// are read back with Python's zipfile and checked with `unzip -t`.

#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kPython[] = "/usr/bin/python3";
constexpr char kEngine[] = "/usr/lib/chromium/chromium";
constexpr int64_t kRotationThreshold = 10 * 1024 * 1024;

// Runs `argv` (no single quotes in it) through the shell; its standard output,
// or none when it fails.
std::optional<std::string> Output(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& arg : argv) {
    command += "'" + arg + "' ";
  }
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = ::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
    output.append(buffer, n);
  }
  if (::pclose(pipe) != 0) {
    return std::nullopt;
  }
  return output;
}

// Every entry of `archive`, with the content of the small ones, as Python's
// zipfile reads them (its CRC check included); none when it cannot.
std::optional<base::Value::Dict> ReadWithZipfile(
    const base::FilePath& archive) {
  const std::string program =
      "import json, sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "out = {}\n"
      "for i in z.infolist():\n"
      "    data = z.read(i)\n"
      "    out[i.filename] = data.decode(\"utf-8\", \"replace\") "
      "if i.file_size < 65536 else i.file_size\n"
      "print(json.dumps(out))\n";
  const std::optional<std::string> output =
      Output({kPython, "-c", program, archive.value()});
  if (!output) {
    return std::nullopt;
  }
  std::optional<base::Value> value = base::JSONReader::Read(*output);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(value->GetDict());
}

bool UnzipTestPasses(const base::FilePath& archive) {
  return Output({"unzip", "-tq", archive.value()}).has_value();
}

std::string LogLines(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    lines += base::StringPrintf(
        "[4242:4243:1219/101010.%06d:ZELK:zelk/config.cc:120] "
        "zelk::Config::read_extension_data - Reading extension data: "
        "{\"connected\":false,\"line\":%d}\n",
        i % 1000000, i);
  }
  return lines;
}

TEST(SupportArchiveE2ETest, CollectsWhileTheLogRotates) {
  if (!base::PathExists(base::FilePath(kEngine))) {
    GTEST_SKIP() << kEngine
                 << " is missing: the engine needs Debian's chromium";
  }
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath user_data = dir.GetPath().Append("user data");
  const base::FilePath logs = user_data.Append("logs");
  ASSERT_TRUE(base::CreateDirectory(logs));
  const base::FilePath live = logs.Append("zelk_browser.log");
  // Just below the threshold, so the start-up leaves it and a later check
  // rotates it while the session runs.
  std::string initial = LogLines(0, 60000);
  initial.resize(kRotationThreshold - 256 * 1024);
  ASSERT_TRUE(base::WriteFile(live, initial));
  ASSERT_TRUE(
      base::WriteFile(logs.Append("zelk_browser.log.1"), "older run\n"));
  ASSERT_TRUE(
      base::WriteFile(dir.GetPath().Append("private"), "not for support"));
  ASSERT_EQ(::symlink(dir.GetPath().Append("private").value().c_str(),
                      logs.Append("linked.log").value().c_str()),
            0);

  // Another process of the browser keeps writing its lines meanwhile, through
  // its own appending handle.
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    const int fd = ::open(live.value().c_str(), O_WRONLY | O_APPEND);
    for (int i = 0; fd >= 0 && !stop && i < 400; ++i) {
      const std::string chunk = LogLines(1000000 + i * 500, 500);
      if (::write(fd, chunk.data(), chunk.size()) < 0) {
        break;
      }
      ::usleep(50 * 1000);
    }
    if (fd >= 0) {
      ::close(fd);
    }
  });

  const base::FilePath script = dir.GetPath().Append("session.txt");
  ASSERT_TRUE(base::WriteFile(script,
                              "extension logs add line one from the extension\n"
                              "logs collect\n"
                              "wait 11000\n"
                              "extension logs add line two from the extension\n"
                              "logs collect\n"
                              "logs collect --no-profile\n"
                              "quit\n"));
  zelk::test::ShellRun run = zelk::test::RunZelkBrowser(
      ZELK_BROWSER_PATH,
      {"--json", "--user-data-dir=" + user_data.value(),
       "--script=" + script.value()},
      dir.GetPath().Append("run"));
  stop = true;
  writer.join();
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const std::vector<const base::Value::Dict*> results =
      run.Results("logs collect");
  ASSERT_EQ(results.size(), 3u) << run.out;
  std::vector<base::Value::Dict> archives;
  for (const base::Value::Dict* result : results) {
    ASSERT_EQ(result->FindBool("ok"), true) << run.out;
    const std::string* path = result->FindString("path");
    ASSERT_TRUE(path && !path->empty()) << run.out;
    EXPECT_EQ(base::FilePath(*path).DirName(), user_data);
    EXPECT_TRUE(UnzipTestPasses(base::FilePath(*path))) << *path;
    std::optional<base::Value::Dict> entries =
        ReadWithZipfile(base::FilePath(*path));
    ASSERT_TRUE(entries) << *path;
    archives.push_back(std::move(*entries));
  }
  // The staging folder is gone; the rotation ran meanwhile.
  EXPECT_FALSE(base::PathExists(user_data.Append("temp")));
  ASSERT_TRUE(base::PathExists(logs.Append("zelk_browser.log.lock")));
  ASSERT_TRUE(base::PathExists(logs.Append("zelk_browser.log.2")));

  for (const base::Value::Dict& entries : archives) {
    EXPECT_TRUE(entries.contains("zelk_browser.log"));
    EXPECT_TRUE(entries.contains("zelk_browser.log.1"));
    for (const auto [name, value] : entries) {
      EXPECT_THAT(name, Not(HasSubstr(".lock")));
      EXPECT_THAT(name, Not(HasSubstr("linked")));
      if (value.is_string()) {
        EXPECT_THAT(value.GetString(), Not(HasSubstr("not for support")));
      }
    }
  }
  // Before the rotation: the old backup as it was. After it: the rotated
  // log's content is the newest backup, and the old one moved up.
  EXPECT_EQ(*archives[0].FindString("zelk_browser.log.1"), "older run\n");
  EXPECT_FALSE(archives[0].contains("zelk_browser.log.2"));
  EXPECT_EQ(archives[1].FindInt("zelk_browser.log.1").value_or(0) >=
                kRotationThreshold,
            true);
  EXPECT_EQ(*archives[1].FindString("zelk_browser.log.2"), "older run\n");

  // The extension's own lines, in each collection made for the profile.
  const std::string* first_log =
      archives[0].FindString("extension/extension.log");
  ASSERT_TRUE(first_log) << run.out;
  EXPECT_THAT(*first_log, HasSubstr("line one from the extension"));
  const std::string* second_log =
      archives[1].FindString("extension/extension.log");
  ASSERT_TRUE(second_log);
  EXPECT_THAT(*second_log, HasSubstr("line two from the extension"));
  EXPECT_TRUE(archives[0].contains("extension/extension_state.json"));
  for (const auto [name, value] : archives[2]) {
    EXPECT_THAT(name, Not(HasSubstr("extension/")));
  }

  // What the browser logged, across the rotation.
  std::string log;
  for (const char* name :
       {"zelk_browser.log.2", "zelk_browser.log.1", "zelk_browser.log"}) {
    log += zelk::test::ReadText(logs.Append(name));
  }
  EXPECT_THAT(log, HasSubstr("zelk::collect_logs_request - Profile is null, "
                             "collecting logs without extension data"));
  for (const base::Value::Dict* result : results) {
    EXPECT_THAT(log, HasSubstr("zelk::collect_logs - Created zip file: " +
                               *result->FindString("path")));
  }
  EXPECT_THAT(log, HasSubstr("zelk::ExtensionLogsFetcher - IDB read result "
                             "status=complete data_present=1"));
  EXPECT_THAT(log, Not(HasSubstr("Timeout waiting for")));
}

}  // namespace
