/*
 * Tests the value store through its public methods, both in memory only and over a file in a
 * temporary folder. The file tests prepare or damage the path first, let the store load it on its
 * first operation, and then check the returned status and changes and what is on disk.
 * Expectations are parsed from JSON literals, so they compare values and not the text of the file.
 */
#include "components/value_store/value_store.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace value_store {
namespace {

// Bad JSON is recorded as a test failure, yet an empty dictionary is returned so that the test can
// go on without reading an empty optional.
base::Value::Dict ParseDict(const std::string& json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  EXPECT_TRUE(value && value->is_dict()) << json;
  return value && value->is_dict() ? std::move(*value).TakeDict()
                                   : base::Value::Dict();
}

class ValueStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Neither the folder nor the file exists yet, so the first successful write has to create
    // both.
    file_ = temp_dir_.GetPath()
                .AppendASCII("Local Extension Settings")
                .AppendASCII("abc");
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath file_;
};

TEST_F(ValueStoreTest, WritesReportOnlyTheKeysWhoseValueChanged) {
  ValueStore store(file_, /*read_only=*/false);
  ValueStore::WriteResult first = store.Set(ParseDict(R"({"a": 1, "b": "x"})"));
  ASSERT_TRUE(first.status.ok());
  EXPECT_EQ(first.changes,
            ParseDict(R"({"a": {"newValue": 1}, "b": {"newValue": "x"}})"));

  // Same value: no change. Same content, other type: a change with both sides.
  ValueStore::WriteResult second =
      store.Set(ParseDict(R"({"a": 1, "b": 1, "c": null})"));
  ASSERT_TRUE(second.status.ok());
  EXPECT_EQ(
      second.changes,
      ParseDict(
          R"({"b": {"oldValue": "x", "newValue": 1}, "c": {"newValue": null}})"));

  // A key that was never stored gives neither a record nor an error.
  ValueStore::WriteResult removed = store.Remove({"a", "missing"});
  ASSERT_TRUE(removed.status.ok());
  EXPECT_EQ(removed.changes, ParseDict(R"({"a": {"oldValue": 1}})"));

  ValueStore::WriteResult cleared = store.Clear();
  ASSERT_TRUE(cleared.status.ok());
  // Only b and c are left, since a was removed above. The null stored in c still counts as an old
  // value.
  EXPECT_EQ(cleared.changes,
            ParseDict(R"({"b": {"oldValue": 1}, "c": {"oldValue": null}})"));
  EXPECT_TRUE(store.Clear().changes.empty());
  EXPECT_TRUE(store.Get(std::nullopt).settings.empty());
}

TEST_F(ValueStoreTest, ReadsAllOrTheKeysAsked) {
  ValueStore store(base::FilePath(), /*read_only=*/false);
  store.Set(ParseDict(R"({"a": 1, "b": {"c": [true]}})"));
  EXPECT_EQ(store.Get(std::nullopt).settings,
            ParseDict(R"({"a": 1, "b": {"c": [true]}})"));
  EXPECT_EQ(store.Get(std::vector<std::string>{"b", "zz"}).settings,
            ParseDict(R"({"b": {"c": [true]}})"));
}

TEST_F(ValueStoreTest, PersistsEveryChangeToItsFile) {
  {
    // The scope destroys this store before the checks, so the reopened one can learn the values
    // only from the file.
    ValueStore store(file_, /*read_only=*/false);
    store.Set(ParseDict(
        R"({"connected": true, "homePageUrl": "https://a.example/"})"));
    store.Remove({"homePageUrl"});
  }
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(file_, &contents));
  EXPECT_EQ(ParseDict(contents), ParseDict(R"({"connected": true})"));

  ValueStore reopened(file_, /*read_only=*/false);
  EXPECT_EQ(reopened.Get(std::nullopt).settings,
            ParseDict(R"({"connected": true})"));
}

TEST_F(ValueStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Covers truncated JSON, valid JSON that is not a dictionary, and an empty file. The rounds
  // share one path, so from the second on the move must also replace the previous ".bad" file.
  for (const std::string corrupt : {"{\"connected\": tru", "[1, 2]", ""}) {
    SCOPED_TRACE(corrupt);
    ASSERT_TRUE(base::CreateDirectory(file_.DirName()));
    ASSERT_TRUE(base::WriteFile(file_, corrupt));
    ValueStore store(file_, /*read_only=*/false);
    // Loading is lazy, so this read is what moves the corrupt file aside; the Set() below then
    // creates a new one.
    ValueStore::ReadResult read = store.Get(std::nullopt);
    ASSERT_TRUE(read.status.ok());
    EXPECT_TRUE(read.settings.empty());

    ASSERT_TRUE(store.Set(ParseDict(R"({"a": 1})")).status.ok());
    std::string bad;
    ASSERT_TRUE(base::ReadFileToString(file_.AddExtensionASCII("bad"), &bad));
    EXPECT_EQ(bad, corrupt);
    std::string current;
    ASSERT_TRUE(base::ReadFileToString(file_, &current));
    EXPECT_EQ(ParseDict(current), ParseDict(R"({"a": 1})"));
  }
}

TEST_F(ValueStoreTest, UnreadableFileFailsEveryOperationAndIsNotOverwritten) {
  // A folder where the file should be cannot be read as one.
  ASSERT_TRUE(base::CreateDirectory(file_));
  // The path exists, so the store does not take it for a first run but tries to read it and fails.
  ValueStore store(file_, /*read_only=*/false);
  EXPECT_FALSE(store.Get(std::nullopt).status.ok());
  // Fails with the status remembered from the Get() above, without a second attempt to read.
  ValueStore::WriteResult write = store.Set(ParseDict(R"({"a": 1})"));
  EXPECT_EQ(write.status.code, ValueStore::OTHER_ERROR);
  EXPECT_TRUE(write.changes.empty());
  EXPECT_TRUE(base::DirectoryExists(file_));
}

TEST_F(ValueStoreTest, FailedWriteChangesNothing) {
  // The store's folder cannot be created under a plain file.
  const base::FilePath blocker = temp_dir_.GetPath().AppendASCII("blocker");
  ASSERT_TRUE(base::WriteFile(blocker, "x"));
  // Loading succeeds because nothing exists at this path; the failure comes only in the commit,
  // hence IO_ERROR and not OTHER_ERROR.
  ValueStore store(blocker.AppendASCII("abc"), /*read_only=*/false);
  ValueStore::WriteResult write = store.Set(ParseDict(R"({"a": 1})"));
  EXPECT_EQ(write.status.code, ValueStore::IO_ERROR);
  EXPECT_TRUE(write.changes.empty());
  EXPECT_TRUE(store.Get(std::nullopt).settings.empty());
}

TEST_F(ValueStoreTest, ReadOnlyStoreRefusesWrites) {
  ValueStore store(base::FilePath(), /*read_only=*/true);
  EXPECT_EQ(store.Set(ParseDict(R"({"a": 1})")).status.code,
            ValueStore::READ_ONLY);
  // The store is empty, so there is nothing to remove or clear, but the read-only check comes
  // first and still refuses.
  EXPECT_EQ(store.Remove({"a"}).status.code, ValueStore::READ_ONLY);
  EXPECT_EQ(store.Clear().status.code, ValueStore::READ_ONLY);
  EXPECT_TRUE(store.Get(std::nullopt).status.ok());
}

}  // namespace
}  // namespace value_store
