/*
 * Runs the log fetcher on mock time against a fake IndexedDB control and a fake service worker
 * context. Tests shape the fake worker and context, start a fetch, then let tasks run or move the
 * clock. The context passes each script to the fake worker, which keeps the snapshot record and
 * the outcome between the read script and the polls that follow it. Change notifications sent
 * through the fake control start further attempts. Answers gather in a vector, and captured log
 * lines show which internal steps were taken. The last test goes through the whole log collection
 * request and opens the resulting archives.
 */
#include "zelk/extension_logs_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/run_loop.h"
#include "base/test/scoped_path_override.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/services/storage/public/cpp/buckets/bucket_locator.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/fake_indexed_db_control.h"
#include "content/public/test/fake_service_worker_context.h"
#include "content/public/test/test_storage_partition.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/common/storage_key/storage_key.h"
#include "third_party/zlib/google/test/zip_test_util.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/support_archive.h"
#include "zelk/test/scoped_log_capture.h"
#include "zelk/zelk_extension.h"

namespace zelk {
namespace {

using content::FakeServiceWorkerContext;
using ::testing::Contains;
using ::testing::Not;

// Has to equal the fetcher's poll script character for character, since the fake worker tells
// scripts apart by comparing their text.
constexpr char kResultExpression[] = "self.__zelkExtensionLogsResult";
constexpr char16_t kDatabase[] = u"ZelkExtensionFullLogsSnapshot";
constexpr char16_t kStore[] = u"extensionLogs";
constexpr char kPrefix[] = "zelk::ExtensionLogsFetcher - ";

// The host is the extension's id, so this one URL serves both as the expected worker scope and as
// the origin of the storage key.
const GURL& ExtensionUrl() {
  static const GURL url("chrome-extension://hcnmodlpagfkbejihmocnpadlgfkebjo/");
  return url;
}

// The origin of `url` decides the storage key, so passing another site's URL gives a bucket the
// fetcher must ignore.
storage::BucketLocator Bucket(const GURL& url) {
  return storage::BucketLocator::ForDefaultBucket(
      blink::StorageKey::CreateFirstParty(url::Origin::Create(url)));
}

// The extension's service worker and its snapshot database, as the read script
// finds them: running the script takes the record "latest" out (deleting it)
// and completes after `pending_polls` evaluations of the result variable.
struct FakeExtensionWorker {
  // What the database holds under "latest"; nothing means the read completes with null data.
  std::optional<base::Value> record;
  // Version 2 is the one the script asks for. Above it, opening fails with a VersionError and the
  // record stays where it is.
  int database_version = 2;
  int pending_polls = 0;
  std::optional<std::string> script_error;
  std::optional<std::string> poll_error;
  // A version that stopped: every request dropped without an answer.
  bool stopped = false;

  // State carried from the read script to its polls: the script sets both fields, and the polls
  // count the first down before they hand out the second.
  int remaining_pending = 0;
  std::optional<base::Value::Dict> outcome;

  // Plays both halves of a read. The read script fixes the outcome and returns at once, as an
  // async function does; the outcome then reaches the fetcher through polls of the result
  // variable. Matching is by exact text, and a script that is neither of the two gets an error.
  std::optional<FakeServiceWorkerContext::ScriptAnswer> Answer(
      const std::string& script,
      int64_t /*version_id*/) {
    using ScriptAnswer = FakeServiceWorkerContext::ScriptAnswer;
    // No answer at all differs from an error answer: the attempt stays in flight, because nothing
    // tells the fetcher that it ended.
    if (stopped) {
      return std::nullopt;
    }
    if (script == ExtensionLogsFetcher::ReadScriptForTesting()) {
      if (script_error) {
        return ScriptAnswer(base::Value(), script_error);
      }
      // Reloaded on each run of the script, so a second attempt waits for as many polls as the
      // first.
      remaining_pending = pending_polls;
      if (database_version > 2) {
        outcome = base::Value::Dict()
                      .Set("status", "complete")
                      .Set("data", base::Value())
                      .Set("error",
                           "VersionError: The requested version (2) is less "
                           "than the existing version (3).");
      } else {
        outcome = base::Value::Dict()
                      .Set("status", "complete")
                      .Set("data", record ? std::move(*record) : base::Value());
        // Moving the value out leaves the optional engaged, so without this reset the record would
        // still count as present and a second read would find a hollow value.
        record.reset();
      }
      // The async function's promise.
      return ScriptAnswer(base::Value(base::Value::Dict()), std::nullopt);
    }
    if (script == kResultExpression) {
      if (poll_error) {
        return ScriptAnswer(base::Value(), poll_error);
      }
      // With pending_polls = 2, the first two polls say "pending" and bring the counter to 0, and
      // the third returns the outcome.
      if (!outcome || remaining_pending > 0) {
        --remaining_pending;
        return ScriptAnswer(
            base::Value(base::Value::Dict().Set("status", "pending")),
            std::nullopt);
      }
      // Cloned because the outcome stays in place, so a repeated poll would get the same answer.
      return ScriptAnswer(base::Value(outcome->Clone()), std::nullopt);
    }
    return ScriptAnswer(base::Value(), "unexpected script");
  }
};

base::Value Snapshot(const std::string& text) {
  return base::Value(base::Value::Dict().Set("app.log", text));
}

class ExtensionLogsFetcherTest : public testing::Test {
 protected:
  // The log capture comes first so that it also sees what the rest of the setup logs. The user
  // data directory is redirected before the browser process and the profile exist, so lookups they
  // make already land in the temporary directory.
  void SetUp() override {
    log_ = std::make_unique<test::ScopedLogCapture>();
    ASSERT_TRUE(user_data_dir_.CreateUniqueTempDir());
    user_data_override_.emplace(chrome::DIR_USER_DATA,
                                user_data_dir_.GetPath());
    TestingBrowserProcess::CreateInstance();
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager_->SetUp());
    profile_ = profile_manager_->CreateTestingProfile("Default");
    AddZelkExtension();
    auto partition = std::make_unique<content::TestStoragePartition>();
    // The partition gets plain pointers to fixture members, which outlive the profile because
    // TearDown destroys it first.
    partition->set_indexed_db_control(&control_);
    partition->set_service_worker_context(&context_);
    profile_->SetStoragePartitionForTesting(std::move(partition));
    // Unretained holds because worker_ is a fixture member. Tests reset it by assignment, which
    // keeps its address, so the handler stays bound to the live object.
    context_.set_script_handler(base::BindRepeating(
        &FakeExtensionWorker::Answer, base::Unretained(&worker_)));
  }

  // Destroys the profile while the fakes and `answers_` still exist, because a test may leave a
  // fetch running and its callback then fires here. Tasks posted by that destruction run before
  // the browser process goes.
  void TearDown() override {
    // The profile manager owns the profile, so the pointer is cleared before it would dangle.
    profile_ = nullptr;
    profile_manager_.reset();
    task_environment_.RunUntilIdle();
    TestingBrowserProcess::DeleteInstance();
    log_.reset();
  }

  // Puts the extension into the registry under its real id and announces it as loaded. A failed
  // ASSERT here leaves only this helper; SetUp would carry on.
  void AddZelkExtension() {
    base::Value::Dict manifest;
    manifest.Set("manifest_version", 3);
    manifest.Set("name", "Zelk");
    manifest.Set("version", "1.1.0.50");
    std::string error;
    auto extension = extensions::Extension::Create(
        base::FilePath("zelk_extension/extension"),
        extensions::mojom::ManifestLocation::kComponent, manifest,
        extensions::Extension::NO_FLAGS, kZelkExtensionId, &error);
    ASSERT_TRUE(extension) << error;
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistry::Get(profile_);
    ASSERT_TRUE(registry->AddEnabled(extension));
    registry->TriggerOnLoaded(extension.get());
  }

  // Collects answers in a vector so that three states stay apart: no entry means not answered yet,
  // an empty entry means ended without a value, and more than one entry would show in the size.
  void Begin(Profile* profile) {
    ExtensionLogsFetcher::Begin(
        profile, base::BindOnce(
                     [](std::vector<std::optional<base::Value>>* answers,
                        std::optional<base::Value> payload) {
                       answers->push_back(std::move(payload));
                     },
                     &answers_));
  }
  void Begin() { Begin(profile_); }

  // The extension stores a snapshot and IndexedDB tells its observers.
  void ExtensionWrites(base::Value snapshot) {
    // The record has to be in place before the notification, since the change may start the
    // attempt that looks for it.
    worker_.record = std::move(snapshot);
    control_.NotifyContentChanged(Bucket(ExtensionUrl()), kDatabase, kStore);
  }

  void RunUntilIdle() { task_environment_.RunUntilIdle(); }
  void FastForwardBy(base::TimeDelta delta) {
    task_environment_.FastForwardBy(delta);
  }

  // Counts over the whole life of the fixture; clearing the log or resetting the worker does not
  // set it back.
  size_t ResultPolls() const {
    size_t polls = 0;
    for (const auto& [script, version] : context_.scripts()) {
      polls += script == kResultExpression;
    }
    return polls;
  }
  // Compares whole messages, prefix included, so a longer line that merely contains the text does
  // not count.
  size_t Count(const std::string& severity, const std::string& text) const {
    size_t n = 0;
    for (const std::string& message : log_->Messages(severity)) {
      n += message == kPrefix + text;
    }
    return n;
  }

  // Declared first, so it exists before the other members are built and is destroyed after them.
  content::BrowserTaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::unique_ptr<test::ScopedLogCapture> log_;
  base::ScopedTempDir user_data_dir_;
  std::optional<base::ScopedPathOverride> user_data_override_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
  TestingProfile* profile_ = nullptr;
  content::FakeIndexedDBControl control_;
  content::FakeServiceWorkerContext context_;
  FakeExtensionWorker worker_;
  std::vector<std::optional<base::Value>> answers_;
};

TEST_F(ExtensionLogsFetcherTest, SnapshotStoredBeforeIsReadAndConsumedAtOnce) {
  worker_.record = Snapshot("old line");
  Begin();
  RunUntilIdle();

  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0], Snapshot("old line"));
  // Reading takes the record out of the database, so the next fetch cannot pick up the same
  // snapshot again.
  EXPECT_FALSE(worker_.record);
  ASSERT_EQ(context_.start_requests().size(), 1u);
  EXPECT_EQ(context_.start_requests()[0].scope, ExtensionUrl());
  EXPECT_EQ(
      context_.start_requests()[0].key,
      blink::StorageKey::CreateFirstParty(url::Origin::Create(ExtensionUrl())));
  // The request for a fresh snapshot goes out even though a stored one is already there to be
  // read.
  EXPECT_TRUE(log_->Has("ZELK",
                        "zelk::Config::write_zelk_extension_value - Writing "
                        "key: startFetchLogs"));
  EXPECT_EQ(
      Count("ZELK", "SW started, version_id=1; injecting IDB read script"), 1u);
  EXPECT_EQ(Count("ZELK", "IDB read result status=complete data_present=1"),
            1u);
  // Finished: no longer observing, and the time-out never comes.
  EXPECT_EQ(control_.connected_observer_count(), 0u);
  // Goes well past the 30 seconds: a timer left running would add a second answer or an error
  // line.
  FastForwardBy(kExtensionLogsTimeout * 2);
  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_EQ(log_->Messages("ERROR").size(), 0u);
}

TEST_F(ExtensionLogsFetcherTest, SnapshotWrittenLaterIsReadOnItsChange) {
  Begin();
  RunUntilIdle();
  EXPECT_TRUE(answers_.empty());
  EXPECT_EQ(Count("ZELK", "IDB read result status=complete data_present=0"),
            1u);
  // An attempt that finds nothing leaves the observer connected, which is what lets a later write
  // be noticed.
  EXPECT_EQ(control_.connected_observer_count(), 1u);

  // Elsewhere: another database, another store, another origin's key.
  const storage::BucketLocator own = Bucket(ExtensionUrl());
  control_.NotifyContentChanged(own, u"OtherDatabase", kStore);
  control_.NotifyContentChanged(own, kDatabase, u"otherStore");
  control_.NotifyContentChanged(Bucket(GURL("https://example.com/")), kDatabase,
                                kStore);
  // This one has the right bucket but reports a change to the list of databases, not to their
  // content, so it starts no attempt either.
  control_.NotifyListChanged(own);
  RunUntilIdle();
  EXPECT_EQ(context_.start_requests().size(), 1u);

  ExtensionWrites(Snapshot("fresh line"));
  RunUntilIdle();
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0], Snapshot("fresh line"));
  // One start for the attempt that found nothing and one for the matching change; the four
  // notifications before it added none.
  EXPECT_EQ(context_.start_requests().size(), 2u);
}

// Each failure ends its attempt only: a snapshot written after it is still
// read, by the attempt its change starts.
TEST_F(ExtensionLogsFetcherTest, FailedAttemptLeavesTheFetchGoingOn) {
  // Each case breaks one step, names the single log line this must produce, and then mends the
  // step. The lambdas capture nothing, so they convert to plain function pointers and get the
  // fakes as arguments.
  const struct {
    const char* name;
    void (*break_it)(FakeExtensionWorker&, FakeServiceWorkerContext&);
    void (*mend_it)(FakeExtensionWorker&, FakeServiceWorkerContext&);
    const char* severity;
    const char* message;
  } kCases[] = {
      {"text record",
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         // The read itself completes, but a snapshot has to be a dictionary, so text counts as no
         // data. Nothing needs mending, as the script has already taken the record out and the
         // next write replaces it.
         w.record = base::Value("just text");
       },
       [](FakeExtensionWorker&, FakeServiceWorkerContext&) {}, "ZELK",
       "IDB read result status=complete data_present=0"},
      {"database above version 2",
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.database_version = 3;
       },
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.database_version = 2;
       },
       "ERROR",
       "IDB script error: VersionError: The requested version (2) is less "
       "than the existing version (3)."},
      {"50 pending polls",
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         // Fifty pending answers use up the whole allowance, so the attempt gives up. Mended to
         // 49, the fiftieth poll is the one that brings the result, which pins the limit from both
         // sides.
         w.pending_polls = kExtensionLogsMaxPolls;
       },
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.pending_polls = kExtensionLogsMaxPolls - 1;
       },
       "ERROR", "timed out waiting for IDB read script result"},
      {"worker fails to start",
       [](FakeExtensionWorker&, FakeServiceWorkerContext& c) {
         // Stays in force for every start until it is cleared, so mending has to reset it;
         // replacing the worker would not, as the setting lives in the context.
         c.set_start_failure(
             blink::ServiceWorkerStatusCode::kErrorStartWorkerFailed);
       },
       [](FakeExtensionWorker&, FakeServiceWorkerContext& c) {
         c.set_start_failure(std::nullopt);
       },
       "ERROR", "SW failed to start: 3"},
      {"script throws",
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.script_error = "Uncaught ReferenceError: indexedDB is not defined";
       },
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.script_error.reset();
       },
       "ERROR",
       "failed to start IDB read script: Uncaught ReferenceError: indexedDB is "
       "not defined"},
      {"result unreadable",
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         // The script has started by now and the first poll fails. That one error ends the
         // attempt, so the message appears once and not once per poll.
         w.poll_error = "Execution context was destroyed";
       },
       [](FakeExtensionWorker& w, FakeServiceWorkerContext&) {
         w.poll_error.reset();
       },
       "ERROR",
       "error checking script result: Execution context was destroyed"},
  };
  // The cases share one fixture, so each has to end with an answer; a fetch left over from one
  // case would also react to the writes of the next.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    worker_ = FakeExtensionWorker();
    answers_.clear();
    log_->Clear();
    c.break_it(worker_, context_);
    Begin();
    // 55 polls' worth is 5.5 s, beyond the longest attempt, whose fifty polls span 49 delays or
    // 4.9 s. Two such waits make 11 s, still far from the 30 s time-out, so an answer here cannot
    // come from the timer.
    FastForwardBy(kExtensionLogsPollDelay * (kExtensionLogsMaxPolls + 5));
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(Count(c.severity, c.message), 1u);

    c.mend_it(worker_, context_);
    ExtensionWrites(Snapshot(c.name));
    FastForwardBy(kExtensionLogsPollDelay * (kExtensionLogsMaxPolls + 5));
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0], Snapshot(c.name));
  }
  // The longest wait is the 50 evaluations, each 100 ms after the last.
  EXPECT_GE(ResultPolls(), static_cast<size_t>(kExtensionLogsMaxPolls));
}

TEST_F(ExtensionLogsFetcherTest, PollsAtMostFiftyTimesPerAttempt) {
  // Far above the limit, so what stops the polling is the fetcher's own count and not the fake's.
  worker_.pending_polls = 1000;
  Begin();
  // The first evaluation follows the script at once, each next one 100 ms
  // after the answer before it.
  RunUntilIdle();
  EXPECT_EQ(ResultPolls(), 1u);
  // The clock stands at 99 ms, one short of the second poll; the next millisecond brings it.
  FastForwardBy(kExtensionLogsPollDelay - base::Milliseconds(1));
  EXPECT_EQ(ResultPolls(), 1u);
  FastForwardBy(base::Milliseconds(1));
  EXPECT_EQ(ResultPolls(), 2u);
  // Brings the clock to 29.1 s: long after the fiftieth poll at about 4.9 s, yet before the
  // time-out. The count staying at 50 shows that giving up does not start a new attempt by itself.
  FastForwardBy(kExtensionLogsTimeout - base::Seconds(1));
  EXPECT_EQ(ResultPolls(), static_cast<size_t>(kExtensionLogsMaxPolls));
  EXPECT_EQ(Count("ERROR", "timed out waiting for IDB read script result"), 1u);
}

TEST_F(ExtensionLogsFetcherTest, TimesOutWithoutAValueAndIgnoresLateAnswers) {
  // Two ways to keep an attempt in flight until the end: answers held back and delivered later, or
  // script requests dropped for good.
  const struct {
    const char* name;
    bool hold;     // Answers that come after the time-out.
    bool stopped;  // A version that stopped: answers that never come.
  } kCases[] = {{"late answers", true, false},
                {"dropped requests", false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    answers_.clear();
    log_->Clear();
    worker_ = FakeExtensionWorker();
    worker_.record = Snapshot("too late");
    context_.set_hold_answers(c.hold);
    // The worker starts, but its scripts go unanswered.
    worker_.stopped = c.stopped;
    Begin();
    RunUntilIdle();
    // Stops at 29.999 s, so the single millisecond below is what triggers the time-out.
    FastForwardBy(kExtensionLogsTimeout - base::Milliseconds(1));
    EXPECT_TRUE(answers_.empty());
    // Still in flight: a change only queues a re-read.
    ExtensionWrites(Snapshot("too late"));
    RunUntilIdle();
    EXPECT_EQ(Count("ZELK", "read in flight, queuing re-read"), 1u);

    FastForwardBy(base::Milliseconds(1));
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0]);
    EXPECT_EQ(Count("ERROR", "Timeout waiting for extensionLogs IDB record"),
              1u);

    // From here the worker would answer again. If the ended fetch still reacted to the late
    // answers or to the new write, a successful read would show up in the log, and the checks
    // below rule that out.
    worker_.stopped = false;
    context_.set_hold_answers(false);
    context_.ReleaseHeldAnswers();
    ExtensionWrites(Snapshot("after the end"));
    FastForwardBy(kExtensionLogsTimeout);
    EXPECT_EQ(answers_.size(), 1u);
    EXPECT_EQ(Count("ZELK", "IDB read result status=complete data_present=1"),
              0u);
    EXPECT_EQ(control_.connected_observer_count(), 0u);
  }
}

TEST_F(ExtensionLogsFetcherTest, ChangesDuringAnAttemptMakeOneReRead) {
  context_.set_hold_answers(true);
  Begin();
  RunUntilIdle();
  // The changes are noted in a single flag, not a queue, so three of them ask for the same one
  // re-read.
  for (int i = 0; i < 3; ++i) {
    control_.NotifyContentChanged(Bucket(ExtensionUrl()), kDatabase, kStore);
  }
  RunUntilIdle();
  EXPECT_EQ(Count("ZELK", "read in flight, queuing re-read"), 3u);
  EXPECT_EQ(context_.start_requests().size(), 1u);

  // The attempt finds nothing; the one re-read follows at once.
  context_.set_hold_answers(false);
  context_.ReleaseHeldAnswers();
  RunUntilIdle();
  // The first attempt plus one re-read, not one for each of the three changes.
  EXPECT_EQ(Count("ZELK", "starting IDB read attempt"), 2u);
  EXPECT_EQ(context_.start_requests().size(), 2u);
  EXPECT_EQ(Count("ZELK", "IDB read result status=complete data_present=0"),
            2u);
  EXPECT_TRUE(answers_.empty());
}

TEST_F(ExtensionLogsFetcherTest, ProfileDestroyedMidFetchEndsItWithoutAValue) {
  context_.set_hold_answers(true);
  worker_.record = Snapshot("never read");
  Begin();
  RunUntilIdle();
  // Cleared first because the next line destroys the profile. No task runs between that and the
  // check, so the answer has to come during the destruction itself.
  profile_ = nullptr;
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(answers_[0]);

  // Delivers the worker start that was held back. The fetch is already over, so no script may
  // follow, and the time-out must not report anything either.
  context_.set_hold_answers(false);
  context_.ReleaseHeldAnswers();
  FastForwardBy(kExtensionLogsTimeout * 2);
  EXPECT_EQ(answers_.size(), 1u);
  EXPECT_THAT(
      log_->Messages("ZELK"),
      Not(Contains(std::string(kPrefix) +
                   "SW started, version_id=1; injecting IDB read script")));
  EXPECT_FALSE(log_->Contains("Timeout waiting for"));
}

TEST_F(ExtensionLogsFetcherTest, NoProfileOrNoConfigurationAnswersAtOnce) {
  // The answer is checked without running the loop, because the callback runs inside Begin itself.
  // A null profile also ends quietly, without a log line.
  Begin(nullptr);
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_FALSE(answers_[0]);
  EXPECT_TRUE(log_->AllMessages().empty());

  // Off the record there is no configuration.
  Begin(profile_->GetOffTheRecordProfile(
      Profile::OTRProfileID::CreateUniqueForTesting(), true));
  ASSERT_EQ(answers_.size(), 2u);
  EXPECT_FALSE(answers_[1]);
  EXPECT_EQ(Count("WARNING", "Config unavailable"), 1u);
  // The off-the-record fetch stops before it reaches the service worker; the warning is its sole
  // trace.
  EXPECT_TRUE(context_.start_requests().empty());
}

TEST_F(ExtensionLogsFetcherTest, ObservesAgainAfterADisconnection) {
  Begin();
  RunUntilIdle();
  // A notification between disconnections shows the connection worked, so
  // any number of them is followed by observing again.
  for (size_t i = 1; i <= 5; ++i) {
    control_.DisconnectAll();
    RunUntilIdle();
    // The first connection plus one for each disconnection so far: 2 calls after the first round,
    // 6 after the fifth.
    EXPECT_EQ(control_.add_observer_calls(), i + 1);
    EXPECT_EQ(control_.connected_observer_count(), 1u);
    // A list change proves the connection alive without starting a read, so it leaves the attempts
    // out of this test.
    control_.NotifyListChanged(Bucket(ExtensionUrl()));
    RunUntilIdle();
  }
  // Shows that the last connection really delivers notifications and is not merely counted as
  // connected.
  ExtensionWrites(Snapshot("after reconnecting"));
  RunUntilIdle();
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0], Snapshot("after reconnecting"));
}

TEST_F(ExtensionLogsFetcherTest, WithoutIndexedDBOrWorkersWaitsForTheTimeOut) {
  const struct {
    const char* name;
    bool drop_observers;  // A control that lost its IndexedDB.
    bool no_partition;
    // The complete ERROR log in order. Without a partition, observing fails before the first read
    // attempt does, hence the order of the first two messages.
    std::vector<std::string> errors;
  } kCases[] = {
      {"observers dropped",
       true,
       false,
       {"StoragePartition unavailable",
        "Timeout waiting for extensionLogs IDB record"}},
      {"no partition",
       false,
       true,
       {"StoragePartition unavailable", "ServiceWorkerContext unavailable",
        "Timeout waiting for extensionLogs IDB record"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set in both cases, so the second one turns the dropping off again.
    control_.set_drop_new_observers(c.drop_observers);
    if (c.no_partition) {
      // Nothing puts the partition back, so this case has to stay last in the table.
      profile_->SetStoragePartitionForTesting(nullptr);
    }
    // Its first attempt finds nothing; the notifications never come.
    log_->Clear();
    answers_.clear();
    Begin();
    FastForwardBy(kExtensionLogsTimeout);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0]);
    std::vector<std::string> expected;
    for (const std::string& error : c.errors) {
      expected.push_back(kPrefix + error);
    }
    // Compares the whole list, so an extra error, such as one for each reconnection tried, would
    // fail as well.
    EXPECT_EQ(log_->Messages("ERROR"), expected);
  }
  // The dropping control was tried a bounded number of times.
  EXPECT_LE(control_.add_observer_calls(), 4u);
}

// The collection request as the About page makes it, with and without a
// profile.
TEST_F(ExtensionLogsFetcherTest, CollectionRequestPutsTheSnapshotInTheArchive) {
  // Points the installation log at a file this test does not create, so the archive does not draw
  // on a log of the machine running it.
  SetInstallationLogPathForTesting(user_data_dir_.GetPath().Append("none.log"));
  worker_.record =
      base::Value(base::Value::Dict().Set("app.log", "extension line\n"));
  std::vector<base::FilePath> archives;
  // The casts give both entries the same type, which the braced list needs. The order matters
  // below: the first archive belongs to the profile and the second to the null one.
  for (Profile* profile :
       {static_cast<Profile*>(profile_), static_cast<Profile*>(nullptr)}) {
    // A RunLoop can run just once, so each request gets its own. Running it until the callback
    // quits also keeps the bound pointer to the local vector valid.
    base::RunLoop run_loop;
    collect_logs_request(
        profile, base::BindOnce(
                     [](std::vector<base::FilePath>* archives,
                        base::OnceClosure quit, const base::FilePath& path) {
                       archives->push_back(path);
                       std::move(quit).Run();
                     },
                     &archives, run_loop.QuitClosure()));
    run_loop.Run();
  }
  // Undone before the assertions, since a failing ASSERT returns at once and would leave the
  // override set for later tests.
  SetInstallationLogPathForTesting(base::FilePath());
  ASSERT_EQ(archives.size(), 2u);

  const auto with_profile = zip::test::ReadZipForTesting(archives[0]);
  ASSERT_TRUE(with_profile);
  // Each key of the snapshot dictionary becomes a file under "extension/", with the string value
  // as its content.
  ASSERT_TRUE(with_profile->count("extension/app.log"));
  EXPECT_EQ(with_profile->at("extension/app.log").content, "extension line\n");

  const auto without_profile = zip::test::ReadZipForTesting(archives[1]);
  ASSERT_TRUE(without_profile);
  EXPECT_FALSE(without_profile->count("extension/"));
  EXPECT_TRUE(log_->Has("WARNING",
                        "zelk::collect_logs_request - Profile is null, "
                        "collecting logs without extension data"));
  // The one start belongs to the request with a profile; the null one goes on to build its archive
  // without waking the worker.
  EXPECT_EQ(context_.start_requests().size(), 1u);
}

}  // namespace
}  // namespace zelk
