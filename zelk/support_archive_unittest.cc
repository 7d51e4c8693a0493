/*
 * Runs real collections against a throwaway user data directory and checks the zip that comes
 * back, the removal of the staging folder and the log lines written on the way. The fixture
 * redirects the user data directory and the installation log's path; a test then puts files under
 * "logs", collects, and reads the archive into a map from entry name to entry. Direct calls of
 * collect_logs block the test's own thread, while collections posted to the thread pool need a run
 * loop that the reply quits. The last two tests make writing fail, by a file size limit and by
 * folder permissions.
 */
#include "zelk/support_archive.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/run_loop.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/common/chrome_paths.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "third_party/zlib/google/test/zip_test_util.h"
#include "zelk/test/scoped_file_permissions_apply.h"
#include "zelk/test/scoped_log_capture.h"

namespace zelk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using Entries = std::map<std::string, zip::test::ZippedEntry>;

// Members are destroyed in reverse order of declaration: the path override ends before the
// temporary directory it points into is deleted, and the task environment goes last because the
// others may still need it.
class SupportArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user_data");
    ASSERT_TRUE(base::CreateDirectory(user_data_dir_.Append("logs")));
    user_data_override_.emplace(chrome::DIR_USER_DATA, user_data_dir_);
    // No fixture unless a test writes one.
    install_log_ = temp_dir_.GetPath().Append("install.log");
    // Points at a file that does not exist yet, so a collection does not pick up the installation
    // log of the machine running the test. Unless a test creates it, a collection logs the "No
    // installation log found" warning.
    SetInstallationLogPathForTesting(install_log_);
  }
  void TearDown() override {
    // The override is not tied to the fixture's lifetime. Left set, it would send later tests of
    // the same process to a path in a deleted folder.
    SetInstallationLogPathForTesting(base::FilePath());
  }

  // The relative path may contain folders: "old/crash.txt" first creates "logs/old". A failed
  // ASSERT here leaves only this helper; the calling test goes on.
  void WriteLog(const std::string& relative, const std::string& content) {
    const base::FilePath path = user_data_dir_.Append("logs").Append(relative);
    ASSERT_TRUE(base::CreateDirectory(path.DirName()));
    ASSERT_TRUE(base::WriteFile(path, content));
  }

  // Collects and reads the archive back; fails the test when none was made.
  Entries CollectAndRead(std::optional<base::Value> payload) {
    // The call blocks until the archive is written, so the checks below need no waiting.
    const base::FilePath archive = collect_logs(std::move(payload));
    EXPECT_FALSE(archive.empty());
    EXPECT_EQ(archive.DirName(), user_data_dir_);
    EXPECT_FALSE(base::PathExists(staging_dir()));
    const auto entries = zip::test::ReadZipForTesting(archive);
    EXPECT_TRUE(entries);
    // A failed read gives an empty map, so the caller still gets a value. The checks above are
    // EXPECTs because ASSERT cannot be used in a function that returns one.
    return entries.value_or(Entries());
  }

  base::FilePath staging_dir() const { return user_data_dir_.Append("temp"); }

  // With mock time the clock does not run on by itself, so two collections made one after the
  // other can be held within the same second.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  base::FilePath install_log_;
  std::optional<base::ScopedPathOverride> user_data_override_;
  test::ScopedLogCapture log_;
};

TEST_F(SupportArchiveTest, ArchivesTheLogFolderWithoutTheLockFileOrLinks) {
  WriteLog("zelk_browser.log", "live line\n");
  WriteLog("zelk_browser.log.1", "backup line\n");
  WriteLog("zelk_browser.log.lock", "");
  WriteLog("old/crash.txt", "nested");
  WriteLog(".hidden_note", "hidden");
  // ".lock" only as the final extension counts.
  WriteLog("notes.lock.txt", "kept");
  // A folder beside the user data directory. If the collection followed either link made below,
  // the content of "secret" would turn up in the archive.
  const base::FilePath outside = temp_dir_.GetPath().Append("outside");
  ASSERT_TRUE(base::CreateDirectory(outside));
  ASSERT_TRUE(base::WriteFile(outside.Append("secret"), "not for support"));
  const base::FilePath logs = user_data_dir_.Append("logs");
  ASSERT_EQ(::symlink(outside.Append("secret").value().c_str(),
                      logs.Append("linked.log").value().c_str()),
            0);
  ASSERT_EQ(::symlink(outside.value().c_str(),
                      logs.Append("linked_dir").value().c_str()),
            0);
  // Left by an interrupted collection: it goes into this archive.
  ASSERT_TRUE(base::CreateDirectory(staging_dir()));
  ASSERT_TRUE(
      base::WriteFile(staging_dir().Append("left_over.txt"), "earlier"));

  const Entries entries = CollectAndRead(std::nullopt);

  std::vector<std::string> names;
  for (const auto& [name, entry] : entries) {
    names.push_back(name);
  }
  // The map sorts names by their bytes, which puts ".hidden_note" first, and "old/" is the
  // folder's own entry. As the list is exact, it also rules out the lock file, both links, an
  // "extension/" folder and "install.log".
  EXPECT_THAT(names, ElementsAre(".hidden_note", "left_over.txt",
                                 "notes.lock.txt", "old/", "old/crash.txt",
                                 "zelk_browser.log", "zelk_browser.log.1"));
  EXPECT_EQ(entries.at("zelk_browser.log").content, "live line\n");
  EXPECT_EQ(entries.at("zelk_browser.log.1").content, "backup line\n");
  EXPECT_EQ(entries.at("old/crash.txt").content, "nested");
  EXPECT_TRUE(
      log_.Has("ZELK", "zelk::collect_logs - Starting Collect logs process"));
  // Without a payload the extension step is skipped altogether. A payload of the wrong type still
  // logs this line, as a later test shows.
  EXPECT_FALSE(log_.Contains("Writing extension logs"));
}

TEST_F(SupportArchiveTest, WritesSafePayloadKeysAsFilesOfTheExtensionFolder) {
  base::Value::Dict payload;
  payload.Set("app.log", "first line\nlast line");
  payload.Set(".hidden", "dot file");
  payload.Set("count", 42);
  base::Value::List list;
  list.Append(1);
  list.Append("two");
  payload.Set("list", std::move(list));
  payload.Set("dict", base::Value::Dict().Set("level", "info"));
  // The last key needs its explicit length: 3 bytes of "nul", the zero byte and 4 bytes of "byte"
  // make 8. Built from the literal alone, the string would end at the zero byte and be the
  // harmless key "nul".
  const std::vector<std::string> kUnsafeKeys = {"..",
                                                ".",
                                                "a/b",
                                                "",
                                                "caf\xC3\xA9",
                                                "back\\slash",
                                                std::string("nul\0byte", 8)};
  for (const std::string& key : kUnsafeKeys) {
    payload.Set(key, "must not be written");
  }
  // One level past the writer's depth of 200.
  base::Value deep(base::Value::List{});
  // Each pass moves the nest built so far into a new outer list, so the inner lists are not copied
  // again and again.
  for (int i = 0; i < 201; ++i) {
    base::Value::List outer;
    outer.Append(std::move(deep));
    deep = base::Value(std::move(outer));
  }
  payload.Set("deep", std::move(deep));

  const Entries entries = CollectAndRead(base::Value(std::move(payload)));

  std::map<std::string, std::string> files;
  for (const auto& [name, entry] : entries) {
    // Skips the folder's own entry and cuts the 10 characters of "extension/", so
    // "extension/app.log" is stored as "app.log".
    if (name.starts_with("extension/") && name != "extension/") {
      files[name.substr(10)] = entry.content;
    }
  }
  // The five are "app.log", ".hidden", "count", "list" and "dict"; the seven unsafe keys and
  // "deep" add none. The size is checked before the lookups because operator[] inserts an empty
  // text for a missing name.
  EXPECT_EQ(files.size(), 5u);
  // Texts go in as their bytes: no quotes, no added line break.
  EXPECT_EQ(files["app.log"], "first line\nlast line");
  EXPECT_EQ(files[".hidden"], "dot file");
  // The JSON writer's pretty printing ends with a line break, so the number 42 becomes three
  // bytes.
  EXPECT_EQ(files["count"], "42\n");
  EXPECT_EQ(files["list"], "[ 1, \"two\" ]\n");
  EXPECT_EQ(files["dict"], "{\n   \"level\": \"info\"\n}\n");
  // Reading the file back shows that it is complete JSON and that the number and the text kept
  // their types.
  EXPECT_EQ(base::JSONReader::Read(files["list"]),
            base::Value(base::Value::List().Append(1).Append("two")));

  EXPECT_TRUE(log_.Has("ZELK", "zelk::collect_logs - Writing extension logs"));
  // The match is exact, so the five accepted keys must log no warning. For the empty key the
  // message ends after the colon and space, and bytes outside printable ASCII appear escaped, as
  // in "caf\xC3\xA9". The last line comes from the installation log step, which runs after the
  // payload and finds nothing in this test.
  EXPECT_THAT(
      log_.Messages("WARNING"),
      ElementsAre(
          // Key order: the dictionary's, bytes sorted.
          "zelk::write_extension_logs_payload - skipping unsafe key: ",
          "zelk::write_extension_logs_payload - skipping unsafe key: .",
          "zelk::write_extension_logs_payload - skipping unsafe key: ..",
          "zelk::write_extension_logs_payload - skipping unsafe key: a/b",
          "zelk::write_extension_logs_payload - skipping unsafe key: "
          "back\\slash",
          "zelk::write_extension_logs_payload - skipping unsafe key: "
          "caf\\xC3\\xA9",
          "zelk::write_extension_logs_payload - failed to serialize deep",
          "zelk::write_extension_logs_payload - skipping unsafe key: "
          "nul\\x00byte",
          "zelk::copy_installation_log - No installation log found"));
}

// A payload that is present but of the wrong type costs only the extension part: the step is
// logged, a warning follows and the archive is still made. The name check leaves out the slash, so
// it would also catch a plain file called "extension".
TEST_F(SupportArchiveTest, PayloadThatIsNotADictionaryMakesNoExtensionFolder) {
  const Entries entries = CollectAndRead(base::Value("just text"));
  for (const auto& [name, entry] : entries) {
    EXPECT_FALSE(name.starts_with("extension")) << name;
  }
  EXPECT_TRUE(log_.Has("ZELK", "zelk::collect_logs - Writing extension logs"));
  EXPECT_TRUE(log_.Has(
      "WARNING", "zelk::write_extension_logs_payload - payload is not a dict"));
}

TEST_F(SupportArchiveTest, CopiesTheInstallationLogWhenThereIsOne) {
  const std::string source = install_log_.value();
  // The messages are listed in log order with their level in front. A failed copy leaves two
  // lines, first the failure itself and then the summary that no log was found.
  const struct {
    const char* fixture;  // "file", "folder" (cannot be copied) or "none".
    bool in_archive;
    std::vector<std::string> messages;
  } kCases[] = {
      {"file",
       true,
       {"ZELK zelk::copy_installation_log - Copied installation log from: " +
            source + " to: install.log",
        "ZELK zelk::copy_installation_log - Copied 1 installation log(s)"}},
      {"folder",
       false,
       {"WARNING zelk::copy_installation_log - Failed to copy from: " + source,
        "WARNING zelk::copy_installation_log - No installation log found"}},
      {"none",
       false,
       {"WARNING zelk::copy_installation_log - No installation log found"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    // Removes what the previous case left at the path. Deleting a path that does not exist
    // succeeds, so the first pass gets through as well.
    ASSERT_TRUE(base::DeletePathRecursively(install_log_));
    if (std::string(c.fixture) == "file") {
      ASSERT_TRUE(base::WriteFile(install_log_, "installer said hello\n"));
    } else if (std::string(c.fixture) == "folder") {
      ASSERT_TRUE(base::CreateDirectory(install_log_));
    }
    // The cases share one log capture; without this the lines of earlier cases would be compared
    // again.
    log_.Clear();
    const Entries entries = CollectAndRead(std::nullopt);
    EXPECT_EQ(entries.count("install.log") == 1, c.in_archive);
    if (c.in_archive) {
      EXPECT_EQ(entries.at("install.log").content, "installer said hello\n");
    }
    // Other steps of the collection log too, so only the lines that name copy_installation_log are
    // compared.
    std::vector<std::string> install_messages;
    for (const std::string& line : log_.AllMessages()) {
      if (line.find("copy_installation_log") != std::string::npos) {
        install_messages.push_back(line);
      }
    }
    EXPECT_EQ(install_messages, c.messages);
  }
}

TEST_F(SupportArchiveTest, NamesTheArchiveByTheLocalTimeWithLeadingZeros) {
  // Each field after the year has a single digit, so a missing leading zero would show: 5 March,
  // 4:06:07 must become "20990305_040607". The fields not set here stay zero.
  base::Time::Exploded when = {};
  when.year = 2099;
  when.month = 3;
  when.day_of_month = 5;
  when.hour = 4;
  when.minute = 6;
  when.second = 7;
  base::Time target;
  ASSERT_TRUE(base::Time::FromLocalExploded(when, &target));
  // The clock can only be moved forward, which the far-off year ensures. It then stays put, so
  // both collections below fall in the same second.
  task_environment_.AdvanceClock(target - base::Time::Now());

  const base::FilePath first = collect_logs(std::nullopt);
  EXPECT_EQ(first, user_data_dir_.Append("zelk_browser_20990305_040607.zip"));
  EXPECT_TRUE(log_.Has(
      "ZELK", "zelk::collect_logs - Created zip file: " + first.value()));
  // A second archive within the same second keeps the first.
  const base::FilePath second = collect_logs(std::nullopt);
  EXPECT_EQ(second,
            user_data_dir_.Append("zelk_browser_20990305_040607_1.zip"));
  EXPECT_TRUE(base::PathExists(first));
}

TEST_F(SupportArchiveTest, TwoCollectionsAtOnceEachGetTheirOwnContent) {
  // A log big enough that the two collections would overlap if they could.
  const std::string shared_log(8 * 1024 * 1024, 'x');
  WriteLog("zelk_browser.log", shared_log);
  std::vector<base::FilePath> archives;
  base::RunLoop run_loop;
  // Both collections are posted before the loop runs, so both are pending together. Each payload
  // uses its key as the content too, so a file that ended up in the wrong archive can be
  // recognised.
  for (const char* key : {"first.log", "second.log"}) {
    post_collect_logs_task(
        base::Value(base::Value::Dict().Set(key, key)),
        base::BindOnce(
            [](std::vector<base::FilePath>* archives, base::OnceClosure quit,
               const base::FilePath& path) {
              // Replies run on the test's own sequence, so the vector needs no lock. The second
              // one quits the loop, whichever collection it belongs to.
              archives->push_back(path);
              if (archives->size() == 2) {
                std::move(quit).Run();
              }
            },
            &archives, run_loop.QuitClosure()));
  }
  run_loop.Run();

  ASSERT_EQ(archives.size(), 2u);
  // The mocked clock gives both archives the same time in their names, so they differ only if the
  // second name is made unique.
  ASSERT_NE(archives[0], archives[1]);
  std::vector<std::string> payload_keys;
  for (const base::FilePath& archive : archives) {
    const auto entries = zip::test::ReadZipForTesting(archive);
    ASSERT_TRUE(entries) << archive.value();
    EXPECT_EQ(entries->at("zelk_browser.log").content, shared_log);
    std::vector<std::string> keys;
    for (const auto& [name, entry] : *entries) {
      if (name.starts_with("extension/") && name != "extension/") {
        keys.push_back(name);
        EXPECT_EQ(entry.content, name.substr(10));
      }
    }
    // Two keys in one archive would mean that a collection zipped the other's staging folder, and
    // none that its own was deleted too early.
    ASSERT_EQ(keys.size(), 1u) << archive.value();
    payload_keys.push_back(keys[0]);
  }
  // The order of the replies is not part of the check, so the keys are sorted before they are
  // compared.
  std::sort(payload_keys.begin(), payload_keys.end());
  EXPECT_THAT(payload_keys,
              ElementsAre("extension/first.log", "extension/second.log"));
  EXPECT_FALSE(base::PathExists(staging_dir()));
}

// The reply gets an empty path, and neither a partial archive nor the staging
// folder stays behind.
void ExpectFailedCollection(const base::FilePath& user_data_dir,
                            const base::FilePath& archive,
                            const test::ScopedLogCapture& log) {
  EXPECT_TRUE(archive.empty());
  EXPECT_FALSE(base::PathExists(user_data_dir.Append("temp")));
  // Steps before the zip may log errors of their own, so only the last one has to be the zip
  // failure. Its text is matched up to the file name's prefix because the time in the name varies.
  std::vector<std::string> errors = log.Messages("ERROR");
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors.back(),
              StartsWith("zelk::collect_logs - Failed to create zip file: " +
                         user_data_dir.Append("zelk_browser_").value()));
  // Not recursive, because the archive is written directly into the user data directory.
  base::FileEnumerator files(user_data_dir, false, base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    EXPECT_NE(path.FinalExtension(), ".zip") << path.value();
  }
}

TEST_F(SupportArchiveTest, DiskFillingUpRepliesWithTheEmptyPath) {
  // Writes past 1 MiB fail as on a full disk; the random log cannot be
  // compressed below that, so staging copies it in part and the zip fails.
  std::mt19937 generator(7);
  // The fixed seed gives the same 4 MiB of noise in every run.
  std::string noise(4 * 1024 * 1024, '\0');
  for (char& c : noise) {
    c = static_cast<char>(generator());
  }
  WriteLog("zelk_browser.log", noise);
  // A write past the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
  // it lets the write fail with an error that the code under test can handle.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old_action;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old_action), 0);
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Only the soft limit is lowered, so the old value can be set again without special rights. The
  // limit holds for the whole process, pool threads included, and no ASSERT stands between setting
  // and restoring it, as an early return would leave it in force for later tests.
  struct rlimit limit = old_limit;
  limit.rlim_cur = 1024 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

  // The optional tells a reply with an empty path from no reply at all.
  std::optional<base::FilePath> reply;
  base::RunLoop run_loop;
  post_collect_logs_task(
      base::Value(base::Value::Dict().Set("app.log", "x")),
      base::BindOnce(
          [](std::optional<base::FilePath>* reply, base::OnceClosure quit,
             const base::FilePath& path) {
            reply->emplace(path);
            std::move(quit).Run();
          },
          &reply, run_loop.QuitClosure()));
  run_loop.Run();
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::sigaction(SIGXFSZ, &old_action, nullptr);

  ASSERT_TRUE(reply);
  ExpectFailedCollection(user_data_dir_, *reply, log_);
}

TEST_F(SupportArchiveTest, ReadOnlyUserDataFolderRepliesWithTheEmptyPath) {
  WriteLog("zelk_browser.log", "live\n");
  // A superuser is not held back by mode bits, so 0555 alone would prove nothing when the tests
  // run as one.
  test::ScopedFilePermissionsApply permissions_apply;
  // Reading and entering the folder still work, but neither "temp" nor the zip can be created in
  // it.
  ASSERT_TRUE(base::SetPosixFilePermissions(user_data_dir_, 0555));
  // Called on this thread, whose file permissions now bind.
  const base::FilePath archive = collect_logs(std::nullopt);
  // Writing must be possible again before the fixture deletes the temporary directory.
  ASSERT_TRUE(base::SetPosixFilePermissions(user_data_dir_, 0700));
  ExpectFailedCollection(user_data_dir_, archive, log_);
}

}  // namespace
}  // namespace zelk
