/*
 * Drives the storage front end from call to answer against real files in a temporary folder. Each
 * test makes a fake profile context, asks for its front end, starts an operation and then drains
 * the task environment, because the answer comes back through a posted task. Recorders turn
 * observer calls and extension events into lines of one shared log, which tests compare whole, so
 * a wrong order, an extra report and a lost one all fail. Destroying the context ends its front
 * end, which is how tests imitate a restart or a shutdown with work pending.
 */
#include "extensions/browser/api/storage/storage_frontend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/values.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/event_router.h"
#include "extensions/browser/test/test_extensions_browser_client.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;

// Both identifiers are 32 letters from a to p, the form the store cache accepts before it makes a
// store. Log lines show only the first four, here "hcnm".
constexpr char kExtensionId[] = "hcnmodlpagfkbejihmocnpadlgfkebjo";
constexpr char kOtherId[] = "pbgcmjoaelfkhdinpamgcobkedjlhfni";

// A profile reduced to a path. It reports itself live and torn down to the dependency manager, so
// keyed services can be made for it and end with it.
class FakeBrowserContext : public content::BrowserContext {
 public:
  explicit FakeBrowserContext(base::FilePath path) : path_(std::move(path)) {
    // A context may reuse the address of one that ended before.
    BrowserContextDependencyManager::GetInstance()->MarkBrowserContextLive(
        this);
  }
  ~FakeBrowserContext() override {
    // Done in the destructor body, while path_ and the overrides still exist, so a service being
    // shut down can still ask the context for its path.
    BrowserContextDependencyManager::GetInstance()
        ->DestroyBrowserContextServices(this);
  }
  base::FilePath GetPath() const override { return path_; }
  bool IsOffTheRecord() const override { return false; }

 private:
  const base::FilePath path_;
};

// Text that is not a JSON object fails the test but still yields an empty dictionary, since a
// fatal assertion cannot be used in a function that returns a value.
base::Value::Dict ParseDict(const std::string& json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  EXPECT_TRUE(value && value->is_dict()) << json;
  return value && value->is_dict() ? std::move(*value).TakeDict()
                                   : base::Value::Dict();
}

// Dictionaries are written compactly with their keys in sorted order, so "newValue" precedes
// "oldValue" and the expected texts can be compared exactly.
template <typename T>
std::string ToJson(const T& value) {
  std::string json;
  EXPECT_TRUE(base::JSONWriter::Write(value, &json));
  return json;
}

// Each call makes a new object. Calls with the same id still reach the same stored values, because
// stores are looked up by id and not by extension object.
scoped_refptr<const Extension> MakeExtension(const std::string& id) {
  std::string error;
  scoped_refptr<const Extension> extension = Extension::Create(
      base::FilePath("zelk_extension/extension"),
      mojom::ManifestLocation::kComponent,
      ParseDict(R"({"manifest_version": 3, "name": "n", "version": "1"})"),
      Extension::NO_FLAGS, id, &error);
  EXPECT_TRUE(extension) << error;
  return extension;
}

// Writes every storage-change notification and every dispatched event into one
// log, so the order between them shows.
class Recorder : public StorageFrontend::Observer,
                 public EventRouter::TestObserver {
 public:
  // Several recorders may share one log; the name at the start of each line tells them apart.
  Recorder(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}

  void OnStorageChanged(const ExtensionId& extension_id,
                        StorageAreaNamespace storage_area,
                        const base::Value& changes) override {
    // With the name "o", a first write of a = 1 to the local area gives: o hcnm local
    // {"a":{"newValue":1}}.
    log_->push_back(name_ + " " + extension_id.substr(0, 4) + " " +
                    StorageAreaToString(storage_area) + " " + ToJson(changes));
  }
  void OnWillDispatchEvent(const ExtensionId& extension_id,
                           const Event& event) override {
    // The word "event" after the name separates these lines from observer lines. The arguments are
    // logged as the whole list, so the brackets show how many the event carries.
    log_->push_back(name_ + " event " + extension_id.substr(0, 4) + " " +
                    event.event_name + " " + ToJson(event.event_args));
  }

 private:
  // Not owned; the log has to outlive the recorder.
  std::vector<std::string>* const log_;
  const std::string name_;
};

class StorageFrontendTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    context_ = std::make_unique<FakeBrowserContext>(
        temp_dir_.GetPath().AppendASCII("Default"));
    // The client is built around a plain pointer to the context, so the context must exist first,
    // and a test that replaces the context must replace the client too.
    client_ = std::make_unique<TestExtensionsBrowserClient>(context_.get());
    ExtensionsBrowserClient::Set(client_.get());
  }

  void TearDown() override {
    // The context goes first so that its services end while the client is still registered. The
    // drain then lets the backend finish, including the destruction of the caches there, before
    // the temporary folder is deleted.
    context_.reset();
    task_environment_.RunUntilIdle();
    // The client is about to be destroyed with the fixture, so the global pointer to it is cleared
    // first.
    ExtensionsBrowserClient::Set(nullptr);
  }

  // Sets and waits for the answer.
  StorageFrontend::ResultStatus SetAndWait(
      StorageFrontend* frontend,
      StorageAreaNamespace area,
      const std::string& json,
      const std::string& id = kExtensionId) {
    // Empty until the callback runs, which tells "no answer" from "answered with a failure". The
    // callback holds a pointer to this local, so the drain has to come before the return.
    std::optional<StorageFrontend::ResultStatus> status;
    frontend->Set(
        MakeExtension(id), area, ParseDict(json),
        base::BindOnce(
            [](std::optional<StorageFrontend::ResultStatus>* out,
               StorageFrontend::ResultStatus result) { *out = result; },
            &status));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(status);
    // A default ResultStatus reads as success, so it is the expectation above that catches a
    // missing answer.
    return status.value_or(StorageFrontend::ResultStatus());
  }

  StorageFrontend::GetResult GetAndWait(
      StorageFrontend* frontend,
      StorageAreaNamespace area,
      std::optional<std::vector<std::string>> keys = std::nullopt) {
    // GetResult can only be moved, so the answer is moved in by the callback and moved out again
    // on return.
    std::optional<StorageFrontend::GetResult> result;
    frontend->GetValues(
        MakeExtension(kExtensionId), area, std::move(keys),
        base::BindOnce(
            [](std::optional<StorageFrontend::GetResult>* out,
               StorageFrontend::GetResult answer) { *out = std::move(answer); },
            &result));
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(result);
    return result ? std::move(*result) : StorageFrontend::GetResult();
  }

  // Declared first and so destroyed last: the other members may still need its threads and task
  // queues while they are torn down.
  content::BrowserTaskEnvironment task_environment_;
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<FakeBrowserContext> context_;
  std::unique_ptr<TestExtensionsBrowserClient> client_;
};

TEST_F(StorageFrontendTest,
       WriteIsAnsweredLaterOnTheUiThreadAfterObserversThenEvents) {
  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  ASSERT_TRUE(frontend);
  std::vector<std::string> log;
  Recorder first(&log, "first");
  // Registered for storage changes only, not with the event router, so each event shows up once in
  // the log, under "first".
  Recorder second(&log, "second");
  frontend->AddObserver(&first);
  frontend->AddObserver(&second);
  EventRouter::Get(context_.get())->AddObserverForTesting(&first);

  bool answered = false;
  frontend->Set(MakeExtension(kExtensionId), StorageAreaNamespace::kLocal,
                ParseDict(R"({"connected": true})"),
                base::BindOnce(
                    [](bool* answered, std::vector<std::string>* log,
                       StorageFrontend::ResultStatus status) {
                      EXPECT_TRUE(content::BrowserThread::CurrentlyOn(
                          content::BrowserThread::UI));
                      EXPECT_TRUE(status.success);
                      EXPECT_FALSE(status.error);
                      log->push_back("answer");
                      *answered = true;
                    },
                    &answered, &log));
  // Nothing has pumped the UI thread's tasks yet, so an answer here would mean that Set ran its
  // callback from inside the call.
  EXPECT_FALSE(answered);
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(answered);

  // The key did not exist before the write, so its record has a new value and no "oldValue".
  const std::string changes = R"({"connected":{"newValue":true}})";
  EXPECT_THAT(
      log, ElementsAre(
               "first hcnm local " + changes, "second hcnm local " + changes,
               "first event hcnm storage.onChanged [" + changes + ",\"local\"]",
               "first event hcnm storage.local.onChanged [" + changes + "]",
               "answer"));

  // The recorders are locals and die before TearDown ends the front end and the router, so neither
  // may be left holding a pointer to them.
  frontend->RemoveObserver(&first);
  frontend->RemoveObserver(&second);
  EventRouter::Get(context_.get())->RemoveObserverForTesting(&first);
}

TEST_F(StorageFrontendTest, ChangeRecordsNameOnlyTheKeysThatChanged) {
  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  std::vector<std::string> log;
  Recorder recorder(&log, "o");
  frontend->AddObserver(&recorder);

  // Two new keys in one write make one notification that holds both records.
  SetAndWait(frontend, StorageAreaNamespace::kLocal, R"({"a": 1, "b": "x"})");
  // Equal values are no change: nobody hears of this write.
  SetAndWait(frontend, StorageAreaNamespace::kLocal, R"({"a": 1})");
  // The number 1 and the text "1" differ, so "a" is reported with both values, while "b" is
  // written with the value it already has and is left out.
  SetAndWait(frontend, StorageAreaNamespace::kLocal, R"({"a": "1", "b": "x"})");

  std::optional<StorageFrontend::ResultStatus> removed;
  // "zz" was never stored. Removing it is no failure and adds no record, so only "b" is reported.
  frontend->Remove(
      MakeExtension(kExtensionId), StorageAreaNamespace::kLocal, {"b", "zz"},
      base::BindOnce(
          [](std::optional<StorageFrontend::ResultStatus>* out,
             StorageFrontend::ResultStatus status) { *out = status; },
          &removed));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(removed && removed->success);

  std::optional<StorageFrontend::ResultStatus> cleared;
  // Only "a" is left by now, so clearing reports that one key, with the text "1" as its old value.
  frontend->Clear(
      MakeExtension(kExtensionId), StorageAreaNamespace::kLocal,
      base::BindOnce(
          [](std::optional<StorageFrontend::ResultStatus>* out,
             StorageFrontend::ResultStatus status) { *out = status; },
          &cleared));
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(cleared && cleared->success);

  // Five operations leave four lines, since the second write changed nothing.
  EXPECT_THAT(
      log,
      ElementsAre(R"(o hcnm local {"a":{"newValue":1},"b":{"newValue":"x"}})",
                  R"(o hcnm local {"a":{"newValue":"1","oldValue":1}})",
                  R"(o hcnm local {"b":{"oldValue":"x"}})",
                  R"(o hcnm local {"a":{"oldValue":"1"}})"));
  frontend->RemoveObserver(&recorder);
}

TEST_F(StorageFrontendTest, ReadsAllValuesOrTheKeysAsked) {
  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  SetAndWait(
      frontend, StorageAreaNamespace::kLocal,
      R"({"connected": false, "homePageUrl": "https://a.example/", "logs": [1]})");

  StorageFrontend::GetResult all =
      GetAndWait(frontend, StorageAreaNamespace::kLocal);
  EXPECT_TRUE(all.status.success);
  ASSERT_TRUE(all.data);
  EXPECT_EQ(
      *all.data,
      ParseDict(
          R"({"connected": false, "homePageUrl": "https://a.example/", "logs": [1]})"));

  // A key that is not stored is simply absent from the result; the read still returns the others.
  StorageFrontend::GetResult some =
      GetAndWait(frontend, StorageAreaNamespace::kLocal,
                 std::vector<std::string>{"connected", "nothing"});
  ASSERT_TRUE(some.data);
  EXPECT_EQ(*some.data, ParseDict(R"({"connected": false})"));

  // Another area of the same extension holds nothing yet.
  StorageFrontend::GetResult sync =
      GetAndWait(frontend, StorageAreaNamespace::kSync);
  ASSERT_TRUE(sync.data);
  EXPECT_TRUE(sync.data->empty());
}

TEST_F(StorageFrontendTest, LocalAreaPersistsPerProfileAndExtension) {
  SetAndWait(StorageFrontend::Get(context_.get()), StorageAreaNamespace::kLocal,
             R"({"connected": true})");
  // The same area of the same profile, but another extension, so these values must go to another
  // file.
  SetAndWait(StorageFrontend::Get(context_.get()), StorageAreaNamespace::kLocal,
             R"({"x": 2})", kOtherId);
  const base::FilePath file = context_->GetPath()
                                  .AppendASCII("Local Extension Settings")
                                  .AppendASCII(kExtensionId);
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(file, &contents));
  // Only the first extension's values are in the file named after it; x = 2 from the second write
  // is not.
  EXPECT_EQ(ParseDict(contents), ParseDict(R"({"connected": true})"));

  // The same profile started again reads what it wrote; another profile has its
  // own storage.
  const base::FilePath path = context_->GetPath();
  // The first run has to end and its backend work has to finish before a second front end opens
  // the same folder, or the two could overlap on the same file.
  context_.reset();
  task_environment_.RunUntilIdle();
  context_ = std::make_unique<FakeBrowserContext>(path);
  // The earlier client was built for the context just destroyed. Replacing it destroys it, so the
  // new one is registered before any further use of the front end.
  client_ = std::make_unique<TestExtensionsBrowserClient>(context_.get());
  ExtensionsBrowserClient::Set(client_.get());
  StorageFrontend::GetResult again = GetAndWait(
      StorageFrontend::Get(context_.get()), StorageAreaNamespace::kLocal);
  ASSERT_TRUE(again.data);
  EXPECT_EQ(*again.data, ParseDict(R"({"connected": true})"));

  // A local, so its services end when the test body returns, ahead of the final drain in TearDown.
  FakeBrowserContext other_profile(
      temp_dir_.GetPath().AppendASCII("Profile 1"));
  StorageFrontend::GetResult other = GetAndWait(
      StorageFrontend::Get(&other_profile), StorageAreaNamespace::kLocal);
  ASSERT_TRUE(other.data);
  EXPECT_TRUE(other.data->empty());
}

TEST_F(StorageFrontendTest,
       CorruptStorageFileIsKeptAsideAndTheAreaStartsEmpty) {
  const base::FilePath file = context_->GetPath()
                                  .AppendASCII("Local Extension Settings")
                                  .AppendASCII(kExtensionId);
  // No write has happened yet in this profile, so the folder has to be made by hand.
  ASSERT_TRUE(base::CreateDirectory(file.DirName()));
  // The text breaks off inside "true", as after an interrupted write. It is placed before the
  // first read, so that the store meets it on loading.
  ASSERT_TRUE(base::WriteFile(file, "{\"connected\": tr"));

  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  // Unreadable contents do not make the read fail: it succeeds with an empty dictionary.
  StorageFrontend::GetResult read =
      GetAndWait(frontend, StorageAreaNamespace::kLocal);
  EXPECT_TRUE(read.status.success);
  ASSERT_TRUE(read.data);
  EXPECT_TRUE(read.data->empty());
  std::string bad;
  // The copy is the same name with ".bad" added, and its bytes are unchanged, so the old contents
  // can still be inspected.
  ASSERT_TRUE(base::ReadFileToString(file.AddExtensionASCII("bad"), &bad));
  EXPECT_EQ(bad, "{\"connected\": tr");
}

TEST_F(StorageFrontendTest, AreasBehaveAsTheirKind) {
  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  std::vector<std::string> log;
  Recorder recorder(&log, "o");
  // Registered with the event router only, so the log below holds events and no observer lines.
  EventRouter::Get(context_.get())->AddObserverForTesting(&recorder);

  EXPECT_TRUE(
      SetAndWait(frontend, StorageAreaNamespace::kSync, R"({"s": 1})").success);
  EXPECT_TRUE(
      SetAndWait(frontend, StorageAreaNamespace::kSession, R"({"t": 1})")
          .success);
  // The refused write must also stay silent: the log below has two events each for sync and
  // session and none for managed.
  StorageFrontend::ResultStatus managed =
      SetAndWait(frontend, StorageAreaNamespace::kManaged, R"({"m": 1})");
  EXPECT_FALSE(managed.success);
  // The error is optional, and an absent one does not equal the text, so this also checks that an
  // error is present.
  EXPECT_EQ(managed.error, "This is a read-only store.");

  EXPECT_THAT(
      log,
      ElementsAre(
          R"(o event hcnm storage.onChanged [{"s":{"newValue":1}},"sync"])",
          R"(o event hcnm storage.sync.onChanged [{"s":{"newValue":1}}])",
          R"(o event hcnm storage.onChanged [{"t":{"newValue":1}},"session"])",
          R"(o event hcnm storage.session.onChanged [{"t":{"newValue":1}}])"));
  // The session area lives in memory only.
  EXPECT_FALSE(base::PathExists(
      context_->GetPath().AppendASCII("Session Extension Settings")));
  EXPECT_TRUE(base::PathExists(context_->GetPath()
                                   .AppendASCII("Sync Extension Settings")
                                   .AppendASCII(kExtensionId)));
  EventRouter::Get(context_.get())->RemoveObserverForTesting(&recorder);
}

TEST_F(StorageFrontendTest, DisabledAreaAnswersWithAnError) {
  StorageFrontend* frontend = StorageFrontend::Get(context_.get());
  EXPECT_TRUE(frontend->IsStorageEnabled(settings_namespace::LOCAL));
  EXPECT_TRUE(frontend->IsStorageEnabled(settings_namespace::SYNC));
  EXPECT_TRUE(frontend->IsStorageEnabled(settings_namespace::MANAGED));
  EXPECT_FALSE(frontend->IsStorageEnabled(settings_namespace::INVALID));

  // Disabled before the first use, so the calls below find no cache for the area.
  frontend->DisableStorageForTesting(settings_namespace::LOCAL);
  EXPECT_FALSE(frontend->IsStorageEnabled(settings_namespace::LOCAL));
  // The callback still has to run for a disabled area, because GetAndWait fails when no answer
  // comes. It brings an error and no data.
  StorageFrontend::GetResult read =
      GetAndWait(frontend, StorageAreaNamespace::kLocal);
  EXPECT_FALSE(read.status.success);
  EXPECT_TRUE(read.status.error);
  EXPECT_FALSE(read.data);
  EXPECT_FALSE(SetAndWait(frontend, StorageAreaNamespace::kLocal, R"({"a": 1})")
                   .success);
}

TEST_F(StorageFrontendTest, AnswersAfterTheFrontEndEndsAreDropped) {
  bool answered = false;
  StorageFrontend::Get(context_.get())
      ->Set(MakeExtension(kExtensionId), StorageAreaNamespace::kLocal,
            ParseDict(R"({"a": 1})"),
            base::BindOnce(
                [](bool* answered, StorageFrontend::ResultStatus) {
                  *answered = true;
                },
                &answered));
  // The context ends before the UI thread has run any task, so the write's answer can only arrive
  // once its front end is gone.
  context_.reset();
  task_environment_.RunUntilIdle();
  // The flag outlives the drain, so a late answer would be seen here. Only the answer is checked,
  // not whether the value reached the disk.
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace extensions
