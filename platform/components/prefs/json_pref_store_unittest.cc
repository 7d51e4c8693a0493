/*
 * Runs JsonPrefStore against real files in a temporary directory, mostly through a PrefService as
 * a caller would use it. Building the service reads the file, setters change the values in memory,
 * and a commit, the passing of mock time or the end of the service brings them to disk. The tests
 * then compare what the service returns with what the file holds, read back independently of the
 * store. The error cases check that a file the store could not use is either set aside or left
 * alone.
 */
#include "components/prefs/json_pref_store.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/memory/scoped_refptr.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"

namespace {

// The dots are levels of nested dictionaries in the file: "profile.name" is stored as {"profile":
// {"name": ...}}, which is why the tests look values up by dotted path.
constexpr char kName[] = "profile.name";
constexpr char kCount[] = "counter.value";
constexpr char kLossy[] = "lossy.value";

// A failed read is recorded as a test failure but does not stop the test; the path in the message
// tells which file it was.
std::string ReadFile(const base::FilePath& path) {
  std::string contents;
  EXPECT_TRUE(base::ReadFileToString(path, &contents)) << path.value();
  return contents;
}

// Gives nullopt for a file that is missing, does not parse or has something other than a
// dictionary at its top level. Tests that need to tell these apart must check for the file
// themselves.
std::optional<base::Value::Dict> ReadJsonDict(const base::FilePath& path) {
  std::string contents;
  if (!base::ReadFileToString(path, &contents)) {
    return std::nullopt;
  }
  std::optional<base::Value> value = base::JSONReader::Read(contents);
  if (!value || !value->is_dict()) {
    return std::nullopt;
  }
  return std::move(*value).TakeDict();
}

// Stores and services are locals of the test bodies, so they are gone, with their last writes
// done, before the fixture's directory and task environment are torn down.
class JsonPrefStoreTest : public ::testing::Test {
 protected:
  // Only the path is prepared, not the file: a test that writes nothing first starts with a
  // missing file.
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Preferences");
  }

  // Registers the preferences before the service exists, because its constructor already reads the
  // store and looks up defaults. The null managed store leaves two layers, user values over
  // defaults. A test that also inspects the store keeps its own reference to it.
  std::unique_ptr<PrefService> CreateService(
      scoped_refptr<JsonPrefStore> store) {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    registry->RegisterStringPref(kName, "default name");
    registry->RegisterIntegerPref(kCount, 0);
    registry->RegisterIntegerPref(kLossy, 0, PrefRegistry::LOSSY_PREF);
    return std::make_unique<PrefService>(registry, std::move(store), nullptr);
  }

  // With mock time, FastForwardBy() runs delayed writes at once and in order, so no test waits for
  // a real commit interval.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
};

// Covers a whole cycle of reading, changing, writing and reading again, including an entry that no
// preference is registered for.
TEST_F(JsonPrefStoreTest,
       RoundTripKeepsNestedValuesAndOtherPrefsButNoDefaults) {
  ASSERT_TRUE(base::WriteFile(
      path_, R"({"unknown": {"kept": [1, "two"]}, "counter": {"value": 7}})"));
  {
    auto store = base::MakeRefCounted<JsonPrefStore>(path_);
    std::unique_ptr<PrefService> prefs = CreateService(store);
    EXPECT_EQ(store->GetReadError(), PersistentPrefStore::PREF_READ_ERROR_NONE);
    EXPECT_EQ(prefs->GetInteger(kCount), 7);
    prefs->SetString(kName, "Work");
    // The service turns a set to the default value into a removal, so the 7 from the file has to
    // disappear rather than become 0.
    prefs->SetInteger(kCount, 0);  // Back to the default: no longer stored.
    prefs->CommitPendingWrite();
  }
  std::optional<base::Value::Dict> written = ReadJsonDict(path_);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written->FindStringByDottedPath("profile.name"), "Work");
  EXPECT_EQ(written->FindByDottedPath("counter.value"), nullptr);
  // Nothing registers "unknown.kept", yet both of its elements, 1 and "two", must survive the
  // rewrite.
  const base::Value::List* kept = written->FindListByDottedPath("unknown.kept");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->size(), 2u);

  // A second store on the same path has no memory of the first, so these values can come only from
  // the file or the defaults.
  auto reread = base::MakeRefCounted<JsonPrefStore>(path_);
  std::unique_ptr<PrefService> prefs = CreateService(reread);
  EXPECT_EQ(prefs->GetString(kName), "Work");
  EXPECT_EQ(prefs->GetInteger(kCount), 0);
  // GetInteger() would also return 0 for a stored 0; HasPrefPath() shows that no user value is
  // left.
  EXPECT_FALSE(prefs->HasPrefPath(kCount));
}

// Changes at time 0 and at half an interval end up in one write at the full interval. The second
// change must not push the write back, and the file must hold its value, 2, not 1.
TEST_F(JsonPrefStoreTest, BatchesWritesUntilTheCommitInterval) {
  auto store = base::MakeRefCounted<JsonPrefStore>(path_);
  std::unique_ptr<PrefService> prefs = CreateService(store);
  EXPECT_EQ(store->GetReadError(),
            PersistentPrefStore::PREF_READ_ERROR_NO_FILE);

  prefs->SetInteger(kCount, 1);
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval / 2);
  prefs->SetInteger(kCount, 2);
  EXPECT_FALSE(base::PathExists(path_));
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval / 2);
  ASSERT_TRUE(base::PathExists(path_));
  EXPECT_EQ(*ReadJsonDict(path_)->FindIntByDottedPath(kCount), 2);
  EXPECT_FALSE(store->HasPendingWriteForTesting());

  // The write replaces the file through a temporary one that does not stay
  // behind.
  std::vector<base::FilePath> files;
  // Not recursive and files only, so a leftover temporary file beside the preferences would show
  // up in the list.
  base::FileEnumerator enumerator(temp_dir_.GetPath(), false,
                                  base::FileEnumerator::FILES);
  for (base::FilePath file = enumerator.Next(); !file.empty();
       file = enumerator.Next()) {
    files.push_back(file);
  }
  EXPECT_EQ(files, std::vector<base::FilePath>{path_});
}

// A lossy change alone must not schedule a write: three further intervals leave the file an empty
// dictionary, and only the explicit commit brings the 5 to disk.
TEST_F(JsonPrefStoreTest, LossyChangesWaitForTheNextCommit) {
  auto store = base::MakeRefCounted<JsonPrefStore>(path_);
  std::unique_ptr<PrefService> prefs = CreateService(store);
  // The new file itself is written with the first batch.
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval);
  ASSERT_TRUE(ReadJsonDict(path_));
  EXPECT_TRUE(ReadJsonDict(path_)->empty());

  prefs->SetInteger(kLossy, 5);
  task_environment_.FastForwardBy(JsonPrefStore::kCommitInterval * 3);
  EXPECT_TRUE(ReadJsonDict(path_)->empty());
  prefs->CommitPendingWrite();
  EXPECT_EQ(*ReadJsonDict(path_)->FindIntByDottedPath(kLossy), 5);
}

// Mock time never advances here, so the delayed write cannot be what saves the value; the
// service's destructor commits it.
TEST_F(JsonPrefStoreTest, DestructionWritesPendingChanges) {
  {
    auto store = base::MakeRefCounted<JsonPrefStore>(path_);
    std::unique_ptr<PrefService> prefs = CreateService(store);
    prefs->SetString(kName, "flushed");
  }
  EXPECT_EQ(*ReadJsonDict(path_)->FindStringByDottedPath(kName), "flushed");
}

TEST_F(JsonPrefStoreTest, FailedWriteStaysPendingForTheNextCommit) {
  // The file gets a directory of its own, so that deleting it makes the write fail while the
  // fixture's directory stays usable.
  const base::FilePath dir = temp_dir_.GetPath().Append("profile");
  ASSERT_TRUE(base::CreateDirectory(dir));
  const base::FilePath path = dir.Append("Preferences");
  auto store = base::MakeRefCounted<JsonPrefStore>(path);
  std::unique_ptr<PrefService> prefs = CreateService(store);
  prefs->SetString(kName, "kept in memory");
  ASSERT_TRUE(base::DeletePathRecursively(dir));

  prefs->CommitPendingWrite();
  EXPECT_TRUE(store->HasPendingWriteForTesting());

  ASSERT_TRUE(base::CreateDirectory(dir));
  // Nothing is set again before this commit: the value written must be the one kept from the
  // failed attempt.
  prefs->CommitPendingWrite();
  EXPECT_FALSE(store->HasPendingWriteForTesting());
  EXPECT_EQ(*ReadJsonDict(path)->FindStringByDottedPath(kName),
            "kept in memory");
}

// One unusable file content and the read error it must lead to.
struct CorruptCase {
  const char* contents;
  PersistentPrefStore::PrefReadError error;
};

TEST_F(JsonPrefStoreTest, CorruptFileIsKeptAsideAndDefaultsAreUsed) {
  // Text cut off inside a string does not parse, whereas a list or a string at the top level is
  // valid JSON of the wrong type; the two kinds have separate error codes.
  const CorruptCase kCases[] = {
      {"{\"profile\": {\"name\": \"cut off",
       PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"", PersistentPrefStore::PREF_READ_ERROR_JSON_PARSE},
      {"[\"a list\"]", PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE},
      {"\"a text\"", PersistentPrefStore::PREF_READ_ERROR_JSON_TYPE},
  };
  const base::FilePath bad = temp_dir_.GetPath().Append("Preferences.bad");
  for (const CorruptCase& test_case : kCases) {
    SCOPED_TRACE(test_case.contents);
    // A copy left by the previous round would make the next corrupt file count as a repeat and
    // change the expected error.
    ASSERT_TRUE(base::DeleteFile(bad));
    ASSERT_TRUE(base::WriteFile(path_, test_case.contents));
    auto store = base::MakeRefCounted<JsonPrefStore>(path_);
    std::unique_ptr<PrefService> prefs = CreateService(store);

    EXPECT_EQ(store->GetReadError(), test_case.error);
    EXPECT_EQ(prefs->GetInitializationStatus(),
              PrefService::INITIALIZATION_STATUS_ERROR);
    EXPECT_FALSE(store->ReadOnly());
    EXPECT_EQ(prefs->GetString(kName), "default name");
    EXPECT_EQ(ReadFile(bad), test_case.contents);

    // The service goes on with a fresh file; the corrupt one stays aside.
    prefs->SetString(kName, "after");
    prefs->CommitPendingWrite();
    EXPECT_EQ(*ReadJsonDict(path_)->FindStringByDottedPath(kName), "after");
    EXPECT_EQ(ReadFile(bad), test_case.contents);
  }
}

// Calls ReadPrefs() on the store directly, without a service. A set-aside copy that already exists
// changes the error code, and the newer corrupt file takes its place.
TEST_F(JsonPrefStoreTest, SecondCorruptFileInARowIsReportedAsRepeat) {
  const base::FilePath bad = temp_dir_.GetPath().Append("Preferences.bad");
  ASSERT_TRUE(base::WriteFile(bad, "older"));
  ASSERT_TRUE(base::WriteFile(path_, "{ not json"));
  auto store = base::MakeRefCounted<JsonPrefStore>(path_);
  EXPECT_EQ(store->ReadPrefs(),
            PersistentPrefStore::PREF_READ_ERROR_JSON_REPEAT);
  EXPECT_EQ(ReadFile(bad), "{ not json");
}

// A file that cannot be read may still hold good data, unlike one that does not parse. The store
// therefore turns read-only: changes work in memory, but a commit neither replaces what is at the
// path nor moves it aside.
TEST_F(JsonPrefStoreTest, UnreadableFileIsNeverReplaced) {
  // A directory where the file should be cannot be read (whatever the user's
  // rights).
  ASSERT_TRUE(base::CreateDirectory(path_));
  auto store = base::MakeRefCounted<JsonPrefStore>(path_);
  std::unique_ptr<PrefService> prefs = CreateService(store);
  EXPECT_EQ(store->GetReadError(),
            PersistentPrefStore::PREF_READ_ERROR_FILE_OTHER);
  EXPECT_TRUE(store->ReadOnly());
  EXPECT_EQ(prefs->GetString(kName), "default name");

  prefs->SetString(kName, "in memory only");
  EXPECT_EQ(prefs->GetString(kName), "in memory only");
  prefs->CommitPendingWrite();
  EXPECT_TRUE(base::DirectoryExists(path_));
  EXPECT_FALSE(base::PathExists(temp_dir_.GetPath().Append("Preferences.bad")));
}

}  // namespace
