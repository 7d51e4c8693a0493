#include "zelk/auto_update_thread.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/process/internal_linux.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/scoped_path_override.h"
#include "base/threading/platform_thread.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/frame/browser_view.h"
#include "chrome/browser/ui/views/toolbar/app_menu_button.h"
#include "chrome/browser/ui/views/toolbar/toolbar_button_provider.h"
#include "chrome/test/base/scoped_testing_local_state.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/testing_pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/test/test_router_peer.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "gtest/gtest.h"
#include "ui/views/bubble/headless_bubbles.h"
#include "ui/views/widget/widget.h"
#include "zelk/configuration_manager.h"
#include "zelk/pref_names.h"
#include "zelk/proto/control_messages.pb.h"
#include "zelk/test/scoped_log_capture.h"
#include "zelk/ui_thread_wait.h"
#include "zelk/zelk_extension.h"
#include "zelk_ipc.h"

namespace zelk {
namespace {

using ::zelk::ipc::MessageType;
using ::zelk::ipc::test::TestRouterPeer;

// These texts repeat the log lines word for word, because Count compares whole lines. This one and
// kSentAccount are beginnings, to which a test adds the path or the account name.
constexpr char kNotFound[] = "browser_control executable not found at: ";
constexpr char kAlreadyRunning[] =
    "browser_control process is already running for current user";
constexpr char kLaunched[] = "Successfully launched browser_control process";
constexpr char kWatchdogStarted[] =
    "Browser control watchdog started (checking every 5 minutes)";
constexpr char kSentAccount[] =
    "AutoUpdateThread::SendUpgradeInfoIfExists - Sent account info for: ";
constexpr char kNoData[] =
    "AutoUpdateThread::SendUpgradeInfoIfExists - No extension data available, "
    "will retry later";
constexpr char kNoAccountName[] =
    "AutoUpdateThread::SendUpgradeInfoIfExists - No accountName found in "
    "extension data";
constexpr char kNoUsername[] =
    "AutoUpdateThread::SendUpgradeInfoIfExists - No username found in "
    "extension data";

// How often the library's clean-up ran.
int g_cleanups = 0;
// Stands in for zelk_ipc_cleanup, after which no further client could be created in this process.
void CountCleanup() {
  ++g_cleanups;
}

// The encoded ToBrowser announcing `version`.
std::string Announcement(const std::string& version) {
  // For version "9" the result is 0a 03 0a 01 39: field 1 with 3 bytes, holding field 1 with 1
  // byte, the digit.
  ToBrowser message;
  message.mutable_upgrade_available()->set_version(version);
  return message.SerializeAsString();
}

// Each test gets its own router, empty process list, empty module directory and profile, so a
// companion exists only if the test adds one. Tests prepare storage, windows or the companion
// first and call StartThread afterwards, because the first check and the connect happen during the
// start.
class AutoUpdateThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The destructor of a control thread ends UI-thread waits through a call that is not tied to
    // the object, so each test starts by resetting that state.
    ResetUiThreadWaitsForTesting();
    g_cleanups = 0;
    // The processes the companion check sees: none but those a test adds.
    ASSERT_TRUE(proc_dir_.CreateUniqueTempDir());
    proc_root_ = std::make_unique<base::internal::ScopedProcRootForTesting>(
        proc_dir_.GetPath());
    AutoUpdateThread::SetIpcCleanupForTesting(&CountCleanup);
    peer_ = std::make_unique<TestRouterPeer>();
    // The name is read once, in Initialize, so it has to be in place before a test starts its
    // thread.
    AutoUpdateThread::SetServerNameForTesting(peer_->server_name());
    ASSERT_TRUE(module_dir_.CreateUniqueTempDir());
    // The directory already exists, so the override is told not to create it.
    // EnsureBrowserControlRunning looks for the companion here.
    module_override_ = std::make_unique<base::ScopedPathOverride>(
        base::DIR_MODULE, module_dir_.GetPath(), /*is_absolute=*/true,
        /*create=*/false);

    // The browser process object comes before the profile manager, which is built on it.
    TestingBrowserProcess::CreateInstance();
    profile_manager_ = std::make_unique<TestingProfileManager>(
        TestingBrowserProcess::GetGlobal());
    ASSERT_TRUE(profile_manager_->SetUp());
    profile_ = profile_manager_->CreateTestingProfile("Default");
  }

  // Undoes the set-up from the top down. The windows go first, then the control thread, whose
  // destructor still removes its observer from local state, and only then the profile manager and
  // the browser process.
  void TearDown() override {
    BrowserList::GetInstance()->CloseAllBrowsers();
    thread_.reset();
    // The manager owns the profile, so the plain pointer is dropped before the manager is.
    profile_ = nullptr;
    profile_manager_.reset();
    // Lets tasks that are still queued run while the browser process exists.
    task_environment_.RunUntilIdle();
    TestingBrowserProcess::DeleteInstance();
    AutoUpdateThread::SetServerNameForTesting(std::string());
    AutoUpdateThread::SetIpcCleanupForTesting(nullptr);
    proc_root_.reset();
    ResetUiThreadWaitsForTesting();
  }

  PrefService* local_state() { return g_browser_process->local_state(); }

  // The browser's start-up: the thread starts and Initialize is its first
  // task; the UI tasks it posts run too.
  void StartThread() {
    thread_ = std::make_unique<AutoUpdateThread>();
    ASSERT_TRUE(thread_->Start());
    // Unretained holds because destroying the thread object joins the thread before its memory is
    // released. Callers rely on Initialize having finished when this helper returns, and read its
    // log lines straight away.
    thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&AutoUpdateThread::Initialize,
                                  base::Unretained(thread_.get())));
    task_environment_.RunUntilIdle();
  }

  AutoUpdateThread::StateForTesting StateOnControlThread() {
    AutoUpdateThread::StateForTesting state;
    base::RunLoop run_loop;
    // The reply runs on this thread after the task has finished, so `state` is written before it
    // is read. The pointer to the local stays valid because the run loop holds this frame until
    // then.
    thread_->task_runner()->PostTaskAndReply(
        FROM_HERE,
        base::BindOnce(
            [](AutoUpdateThread* thread,
               AutoUpdateThread::StateForTesting* state) {
              *state = thread->GetStateOnControlThreadForTesting();
            },
            thread_.get(), &state),
        run_loop.QuitClosure());
    run_loop.Run();
    return state;
  }

  // Gives the last-used profile its configuration with `data` as the built-in
  // extension's storage.
  void LoadExtensionData(base::Value::Dict data) {
    // The configuration has to exist before the extension is loaded, since the load is what makes
    // it pick up the stored data.
    ASSERT_TRUE(ConfigurationManager::get_config(profile_));
    base::Value::Dict manifest;
    manifest.Set("manifest_version", 3);
    manifest.Set("name", "Zelk");
    manifest.Set("version", "1.1.0.50");
    std::string error;
    scoped_refptr<const extensions::Extension> extension =
        extensions::Extension::Create(
            base::FilePath("zelk_extension/extension"),
            extensions::mojom::ManifestLocation::kComponent, manifest,
            extensions::Extension::NO_FLAGS, kZelkExtensionId, &error);
    ASSERT_TRUE(extension) << error;
    // Stored before the extension is enabled, so that the data is already there when the load is
    // announced.
    extensions::StorageFrontend::Get(profile_)->Set(
        extension, extensions::StorageAreaNamespace::kLocal, std::move(data),
        base::DoNothing());
    task_environment_.RunUntilIdle();
    extensions::ExtensionRegistry* registry =
        extensions::ExtensionRegistry::Get(profile_);
    // Enabled first and announced second, the order in which a registry observer expects to find
    // the extension.
    ASSERT_TRUE(registry->AddEnabled(extension));
    registry->TriggerOnLoaded(extension.get());
    task_environment_.RunUntilIdle();
    // Fails here, and not in a later report, if the configuration did not take the data over.
    ASSERT_TRUE(ConfigurationManager::get_extension_data());
  }

  // The texts of the CLIENT_MESSAGE frames the companion receives within a
  // short real-time window (the sends have happened by then: each is logged
  // after its send).
  std::vector<std::string> ClientMessages(size_t expected) {
    std::vector<std::string> texts;
    // Stops at the first receive that brings nothing, so a missing frame gives a shorter list and
    // the caller's comparison fails instead of hanging. Frames beyond `expected` are not read.
    while (texts.size() < expected) {
      std::optional<TestRouterPeer::Received> received =
          peer_->ReceiveOfType(MessageType::CLIENT_MESSAGE);
      if (!received) {
        break;
      }
      // Built from the frame's zero-terminated text, so it ends at the first zero byte.
      texts.emplace_back(received->frame().text);
    }
    return texts;
  }

  // Waits (in real time, bounded) until the receiver thread has posted a task
  // to the UI thread, then runs the UI thread.
  bool RunUiTaskFromReceiver() {
    // The steady clock is used because mock time stands still while this loop spins, and the
    // receiver is a thread of the client with its own pace. After 20 seconds without a task the
    // result is false.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (task_environment_.GetPendingMainThreadTaskCount() == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      base::PlatformThread::YieldCurrentThread();
    }
    task_environment_.RunUntilIdle();
    return true;
  }

  size_t Count(std::string_view severity, std::string_view message) {
    size_t count = 0;
    for (const std::string& line : log_.Messages(severity)) {
      // Adds one for each line equal to the whole message; a line that merely contains it does not
      // count.
      count += line == message;
    }
    return count;
  }

  // A process running "browser-control" for the user `uid` in the fixture
  // /proc.
  void AddCompanionProcess(int pid, uid_t uid) {
    const base::FilePath folder =
        proc_dir_.GetPath().Append(base::NumberToString(pid));
    ASSERT_TRUE(base::CreateDirectory(folder));
    const std::string id = base::NumberToString(uid);
    // The name in parentheses is the process name as Linux writes it in this file.
    ASSERT_TRUE(base::WriteFile(
        folder.Append("stat"),
        base::NumberToString(pid) + " (browser-control) S 1 1 0 -1 0"));
    // The Uid line holds the real, effective, saved and file-system ids. All four are set to the
    // same user, so the outcome does not depend on which of them is read.
    ASSERT_TRUE(base::WriteFile(folder.Append("status"),
                                "Name:\tbrowser-control\nUid:\t" + id + "\t" +
                                    id + "\t" + id + "\t" + id + "\n"));
    // Arguments in this file end in a zero byte. The path has 25 characters, so the explicit
    // length of 26 keeps that byte in the string.
    ASSERT_TRUE(
        base::WriteFile(folder.Append("cmdline"),
                        std::string("/opt/zelk/browser-control\0", 26)));
    // The link's target need not exist; only its text matters to a reader of the link.
    ASSERT_EQ(symlink("/opt/zelk/browser-control",
                      folder.Append("exe").value().c_str()),
              0);
  }

  // The mode is set separately, because a freshly written file is not executable by itself.
  void WriteCompanion(const std::string& text, mode_t mode) {
    ASSERT_TRUE(base::WriteFile(CompanionPath(), text));
    ASSERT_EQ(chmod(CompanionPath().value().c_str(), mode), 0);
  }

  void Announce(const std::string& version) {
    // Called on the test's own thread in place of the receiver. The callback only decodes and
    // posts, so the effects appear once the UI tasks have run.
    AutoUpdateThread::OnBroadcastMessage(Announcement(version).c_str(),
                                         thread_.get());
    task_environment_.RunUntilIdle();
  }

  Browser* OpenWindow() {
    return Browser::Create(Browser::CreateParams(profile_, true));
  }

  base::FilePath CompanionPath() {
    return module_dir_.GetPath().Append("browser-control");
  }

  // Declared first and therefore destroyed last, after the members that post tasks or read its
  // clock.
  content::BrowserTaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedLogCapture log_;
  base::ScopedTempDir proc_dir_;
  std::unique_ptr<base::internal::ScopedProcRootForTesting> proc_root_;
  std::unique_ptr<TestRouterPeer> peer_;
  base::ScopedTempDir module_dir_;
  std::unique_ptr<base::ScopedPathOverride> module_override_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
  // Owned by the profile manager.
  Profile* profile_ = nullptr;
  std::unique_ptr<AutoUpdateThread> thread_;
};

TEST_F(AutoUpdateThreadTest, StartsConnectsObservesAndStartsBothTimers) {
  // A pending version equal to the running one: the start has to clear it, which shows that the
  // check ran.
  local_state()->SetBoolean(prefs::kUpdateAvailable, true);
  local_state()->SetString(prefs::kUpdateVersion, "148.0.7778.0");
  StartThread();

  std::optional<TestRouterPeer::Received> connect =
      peer_->ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  EXPECT_STREQ(connect->frame().text, "hello");

  // The control thread's lines in their order: the companion check at once,
  // then the watchdog's start.
  const std::vector<std::string> lines = log_.AllMessages();
  // The module directory is empty, so the first check ends with this error. Its position before
  // the watchdog line proves that the check does not wait for the first interval.
  const std::string not_found =
      std::string("ERROR ") + kNotFound + CompanionPath().value();
  auto check = std::find(lines.begin(), lines.end(), not_found);
  auto started = std::find(lines.begin(), lines.end(),
                           std::string("ZELK ") + kWatchdogStarted);
  ASSERT_NE(check, lines.end());
  ASSERT_NE(started, lines.end());
  EXPECT_LT(check, started);
  EXPECT_TRUE(log_.Has("ZELK", "Set up confirm_update pref observer"));
  // The pending-version check ran on the UI thread.
  EXPECT_FALSE(local_state()->GetBoolean(prefs::kUpdateAvailable));
  EXPECT_TRUE(log_.Has("ZELK",
                       "Current version 148.0.7778.0 is >= update version "
                       "148.0.7778.0, clearing update prefs"));

  // Asked on the control thread, where the timers live.
  const AutoUpdateThread::StateForTesting state = StateOnControlThread();
  EXPECT_TRUE(state.client_present);
  EXPECT_TRUE(state.report_timer_running);
  EXPECT_TRUE(state.watchdog_timer_running);
  // No report before the first interval.
  EXPECT_FALSE(log_.Contains(kSentAccount));
}

TEST_F(AutoUpdateThreadTest, ReportsTheAccountOneIntervalAfterStartThenEach) {
  // The data is loaded before the start, so the first report already finds it.
  base::Value::Dict data;
  data.Set("accountName", "acme");
  data.Set("username", "ann");
  LoadExtensionData(std::move(data));
  StartThread();
  const std::string sent = std::string(kSentAccount) + "acme";

  // One second short of the interval nothing has been sent; the 60th second brings the first
  // report and the 120th the second.
  task_environment_.FastForwardBy(base::Seconds(59));
  EXPECT_EQ(Count("ZELK", sent), 0u);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(Count("ZELK", sent), 1u);
  task_environment_.FastForwardBy(base::Seconds(60));
  EXPECT_EQ(Count("ZELK", sent), 2u);

  // The same report each time: account, user and the product version.
  const std::string expected = std::string(
      "\x0a\x15\x0a\x04"
      "acme"
      "\x12\x03"
      "ann"
      "\x22\x08"
      "1.1.0.50");
  // The second byte, 0x15, is the length of the nested message: 2+4 for "acme", 2+3 for "ann" and
  // 2+8 for the version make 21. Field 3 is absent because the data has no service address.
  EXPECT_EQ(ClientMessages(2), (std::vector<std::string>{expected, expected}));
}

TEST_F(AutoUpdateThreadTest, WatchdogChecksAtOnceThenEveryFiveMinutes) {
  // The start itself makes the first check, so the count is 1 before any time has passed. It is
  // still 1 at 299 seconds, then 2 at 300 and 3 at 600.
  StartThread();
  const std::string not_found = kNotFound + CompanionPath().value();
  EXPECT_EQ(Count("ERROR", not_found), 1u);
  task_environment_.FastForwardBy(base::Seconds(299));
  EXPECT_EQ(Count("ERROR", not_found), 1u);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(Count("ERROR", not_found), 2u);
  task_environment_.FastForwardBy(base::Seconds(300));
  EXPECT_EQ(Count("ERROR", not_found), 3u);
  // A missing companion is only reported: nothing is launched.
  EXPECT_FALSE(log_.Contains("launch"));
}

TEST_F(AutoUpdateThreadTest, OnlyTheCurrentUsersCompanionCounts) {
  // Both cases have a process of the right name and differ only in its owner, so the launch
  // decision can rest on nothing but the user.
  struct Case {
    const char* name;
    bool own_user;
    bool launched;
  };
  for (const Case& c :
       {Case{"own user", true, false}, Case{"another user", false, true}}) {
    SCOPED_TRACE(c.name);
    // Removes the process entry of the previous case before the new one is written.
    ASSERT_TRUE(base::DeletePathRecursively(proc_dir_.GetPath()));
    ASSERT_TRUE(base::CreateDirectory(proc_dir_.GetPath()));
    // Adding one to the effective id gives an id that is certain to differ from the tester's.
    AddCompanionProcess(4242, c.own_user ? geteuid() : geteuid() + 1);
    // A companion that can be launched, so the second case reaches the success line instead of
    // failing for want of a file.
    WriteCompanion("#!/bin/sh\nexit 0\n", 0755);
    log_.Clear();
    StartThread();
    // Exactly one of the two lines is expected in each case.
    EXPECT_EQ(Count("ZELK", kAlreadyRunning), c.launched ? 0u : 1u);
    EXPECT_EQ(Count("ZELK", kLaunched), c.launched ? 1u : 0u);
    // Ends this case's thread before the next case replaces the process list and starts another.
    thread_.reset();
  }
}

TEST_F(AutoUpdateThreadTest, CompanionThatExitsAtOnceIsLaunchedAtEachCheck) {
  // The script ends at once and the fake process list does not show it either, so the check at 300
  // seconds finds nothing running and launches again.
  WriteCompanion("#!/bin/sh\nexit 0\n", 0755);
  StartThread();
  EXPECT_EQ(Count("ZELK", kLaunched), 1u);
  task_environment_.FastForwardBy(base::Seconds(300));
  EXPECT_EQ(Count("ZELK", kLaunched), 2u);
  // A companion that has exited is not an error to the watchdog.
  EXPECT_TRUE(log_.Messages("ERROR").empty());
}

TEST_F(AutoUpdateThreadTest, CompanionThatCannotStartIsReported) {
  // A file that exists but cannot be executed.
  WriteCompanion("not a program", 0644);
  // The file is found and no process is running, so the check goes as far as the launch, which
  // fails for lack of the execute permission.
  StartThread();
  EXPECT_EQ(Count("ERROR", "Failed to launch browser_control process"), 1u);
}

// The report's fields as the extension data holds them.
TEST_F(AutoUpdateThreadTest, ReportFollowsTheFieldRules) {
  // A case either names the error it logs or gives the bytes it sends, and leaves the other null.
  // An empty optional means that the entry is missing from the data, which differs from an entry
  // holding an empty text.
  struct Case {
    const char* name;
    std::optional<base::Value> account_name;
    std::optional<base::Value> username;
    std::optional<base::Value> upgrade_url;
    const char* error;     // the ERROR logged instead of a report
    const char* expected;  // the report's ZelkBrowserInfo, else
    size_t expected_size;
  };
  // The nested message for account "a" and user "u": 3+3+10 bytes make 16.
  const std::string info = std::string(
      "\x0a\x01"
      "a"
      "\x12\x01"
      "u"
      "\x22\x08"
      "1.1.0.50",
      16);
  // The cases keep pointers into `info` and `with_url`, so both strings have to outlive the loop
  // below.
  std::vector<Case> cases;
  cases.push_back({"no account", std::nullopt, base::Value("u"), std::nullopt,
                   kNoAccountName, nullptr, 0});
  // Missing, empty and wrongly typed entries should all end the same way, first for the account,
  // then for the user, and last for the address, where the report is still sent.
  cases.push_back({"empty account", base::Value(""), base::Value("u"),
                   std::nullopt, kNoAccountName, nullptr, 0});
  cases.push_back({"account not text", base::Value(7), base::Value("u"),
                   std::nullopt, kNoAccountName, nullptr, 0});
  cases.push_back({"no user", base::Value("a"), std::nullopt, std::nullopt,
                   kNoUsername, nullptr, 0});
  cases.push_back({"empty user", base::Value("a"), base::Value(""),
                   std::nullopt, kNoUsername, nullptr, 0});
  cases.push_back({"user not text", base::Value("a"),
                   base::Value(base::Value::List()), std::nullopt, kNoUsername,
                   nullptr, 0});
  cases.push_back({"no url", base::Value("a"), base::Value("u"), std::nullopt,
                   nullptr, info.data(), info.size()});
  cases.push_back({"empty url", base::Value("a"), base::Value("u"),
                   base::Value(""), nullptr, info.data(), info.size()});
  cases.push_back({"url not text", base::Value("a"), base::Value("u"),
                   base::Value(true), nullptr, info.data(), info.size()});
  // The address adds field 3, 2+3 bytes, between the user and the version: 16+5 makes 21.
  const std::string with_url = std::string(
      "\x0a\x01"
      "a"
      "\x12\x01"
      "u"
      "\x1a\x03"
      "r.x"
      "\x22\x08"
      "1.1.0.50",
      21);
  cases.push_back({"url", base::Value("a"), base::Value("u"),
                   base::Value("r.x"), nullptr, with_url.data(),
                   with_url.size()});

  // Quiet companion checks, as the watchdog's period comes round meanwhile.
  AddCompanionProcess(4242, geteuid());
  // Some data is needed for the configuration to be loaded at all, but it holds none of the
  // report's fields. Each case then replaces it.
  base::Value::Dict first;
  first.Set("connected", true);
  LoadExtensionData(std::move(first));
  StartThread();
  // One thread serves all ten cases and each case moves the clock by one report interval. The
  // watchdog therefore falls due in the fifth case, at 300 seconds, and in the tenth, at 600.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Value::Dict data;
    for (auto [key, value] :
         {std::pair{"accountName", &c.account_name},
          std::pair{"username", &c.username},
          std::pair{"clientUpgradeServiceUrl", &c.upgrade_url}}) {
      // The pairs point at the case's optionals. The value is cloned because base::Value cannot be
      // copied and the case is const.
      if (*value) {
        data.Set(key, value->value().Clone());
      }
    }
    extensions::StorageFrontend* storage =
        extensions::StorageFrontend::Get(profile_);
    const extensions::Extension* extension =
        extensions::ExtensionRegistry::Get(profile_)->GetInstalledExtension(
            kZelkExtensionId);
    // Setting values leaves other keys alone, so without the clearing an entry from the previous
    // case would fill a gap this case is testing.
    storage->Clear(extension, extensions::StorageAreaNamespace::kLocal,
                   base::DoNothing());
    storage->Set(extension, extensions::StorageAreaNamespace::kLocal,
                 std::move(data), base::DoNothing());
    task_environment_.RunUntilIdle();
    // Leaves only the lines of the coming report to be compared.
    log_.Clear();

    task_environment_.FastForwardBy(AutoUpdateThread::kUpgradeInfoInterval);
    if (c.error) {
      // The whole list of errors is compared, so a second error in the same round would fail the
      // test.
      EXPECT_EQ(log_.Messages("ERROR"), std::vector<std::string>{c.error});
      EXPECT_FALSE(log_.Contains(kSentAccount));
    } else {
      EXPECT_TRUE(log_.Has("ZELK", std::string(kSentAccount) + "a"));
      // Rebuilds the outer wrapping: the tag of field 1, then the length. One byte is enough for
      // the length since both sizes, 16 and 21, are below 128.
      std::string report = "\x0a";
      report += static_cast<char>(c.expected_size);
      report.append(c.expected, c.expected_size);
      EXPECT_EQ(ClientMessages(1), std::vector<std::string>{report});
    }
  }
}

TEST_F(AutoUpdateThreadTest, ReportWithoutExtensionDataWarnsAndRetries) {
  // A profile but no configuration data yet.
  StartThread();
  // Two report rounds, at 60 and 120 seconds. The second warning shows that a round without data
  // does not stop the timer.
  task_environment_.FastForwardBy(base::Seconds(120));
  EXPECT_EQ(Count("WARNING", kNoData), 2u);
  EXPECT_FALSE(log_.Contains(kSentAccount));
}

TEST_F(AutoUpdateThreadTest, ReportIsLoggedEvenWhenTheCompanionIsAway) {
  // Replaces the name chosen in SetUp with one nobody listens on, before the thread reads it.
  AutoUpdateThread::SetServerNameForTesting(
      ipc::test::UnusedServerNameForTesting());
  base::Value::Dict data;
  data.Set("accountName", "acme");
  data.Set("username", "ann");
  LoadExtensionData(std::move(data));
  StartThread();
  task_environment_.FastForwardBy(base::Seconds(60));
  // The report is logged without looking at the result of the send, so the line appears although
  // nobody receives the frame.
  EXPECT_EQ(Count("ZELK", std::string(kSentAccount) + "acme"), 1u);
}

// Each broadcast text as the receiver thread hands it over.
TEST_F(AutoUpdateThreadTest, BroadcastsBecomeUpdatePrefsOrErrors) {
  // `text` is a std::string so that a case can hold a zero byte; the call below passes it as a
  // zero-terminated text.
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> stored;  // the version stored, if any
    std::vector<std::string> errors;
  };
  // Long enough that both lengths in the encoding take two bytes: the inner part is 3+300 bytes
  // and the whole message 3+303, which makes 306.
  const std::string long_version(300, '7');
  const std::string long_announcement = Announcement(long_version);
  const std::vector<std::string> parse_errors = {
      "Failed to parse protobuf message from IPC",
      "Failed to deserialize broadcast message"};
  // The cut case keeps 252 bytes. After the 3 bytes of tag and length, 249 remain of the 303
  // announced, so decoding fails. The case with the zero byte shows the opposite: the 5 bytes
  // before it form a complete message.
  const std::vector<Case> cases = {
      {"announcement", Announcement("149.1.2.3"), "149.1.2.3", {}},
      {"300-byte version", long_announcement, long_version, {}},
      // What a frame can carry of it: the first 252 bytes.
      {"cut announcement", long_announcement.substr(0, 252), std::nullopt,
       parse_errors},
      {"not a message", "\xff\xff\xff", std::nullopt, parse_errors},
      {"bad UTF-8", std::string("\x0a\x03\x0a\x01\xff"), std::nullopt,
       parse_errors},
      // Only the bytes before the zero byte count: "9" is announced.
      {"zero byte inside",
       std::string("\x0a\x03\x0a\x01"
                   "9\0\x0a\x05",
                   8),
       "9",
       {}},
  };
  StartThread();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with both preferences unset, so a value left by an earlier announcement
    // cannot pass for a new one.
    local_state()->ClearPref(prefs::kUpdateAvailable);
    local_state()->ClearPref(prefs::kUpdateVersion);
    log_.Clear();
    AutoUpdateThread::OnBroadcastMessage(c.text.c_str(), thread_.get());
    task_environment_.RunUntilIdle();
    std::vector<std::string> errors = c.errors;
    if (c.stored) {
      // The bubble's step follows; this browser has no window.
      errors.push_back("Cannot show update bubble: no active browser window");
    }
    // Comparing the full list shows that a text that fails to decode also stops before the bubble
    // step, which would log an error of its own here.
    EXPECT_EQ(log_.Messages("ERROR"), errors);
    EXPECT_EQ(local_state()->GetBoolean(prefs::kUpdateAvailable),
              c.stored.has_value());
    EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion),
              c.stored.value_or(""));
    if (c.stored) {
      EXPECT_TRUE(log_.Has("ZELK", "Update available, version: " + *c.stored));
      EXPECT_TRUE(log_.Has("ZELK",
                           "Update prefs updated: available=true, "
                           "version=" +
                               *c.stored));
    }
  }
}

TEST_F(AutoUpdateThreadTest, AvailableFlagObserversFindTheNewVersion) {
  StartThread();
  // An older version is in place, so an observer told too early would record "1.0".
  local_state()->SetString(prefs::kUpdateVersion, "1.0");
  std::vector<std::string> seen;
  PrefChangeRegistrar registrar;
  registrar.Init(local_state());
  // Preference observers are called during the set itself, so the callback sees the version
  // exactly as it is when the flag changes.
  registrar.Add(prefs::kUpdateAvailable,
                base::BindRepeating(
                    [](PrefService* prefs, std::vector<std::string>* seen) {
                      seen->push_back(prefs->GetString(prefs::kUpdateVersion));
                    },
                    local_state(), &seen));
  Announce("149.2");
  // One entry: the flag went from false to true once, and the version was already the new one.
  EXPECT_EQ(seen, std::vector<std::string>{"149.2"});
}

TEST_F(AutoUpdateThreadTest, BroadcastWithoutBodyLogsTheMessage) {
  StartThread();
  // Empty, and a message holding only an undeclared field.
  for (const char* text : {"", "\x10\x01"}) {
    // The second text is field 2 with the value 1. It decodes without error, since unknown fields
    // are allowed, and leaves the body unset just like the empty text.
    log_.Clear();
    AutoUpdateThread::OnBroadcastMessage(text, thread_.get());
    task_environment_.RunUntilIdle();
    const std::vector<std::string> errors = log_.Messages("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 tests for a beginning only. The line goes on with an
    // object's address, which differs from run to run.
    EXPECT_EQ(errors[0].rfind("Got wrong body from browser control protobuf "
                              "message. Message contents: MessageLite at 0x",
                              0),
              0u)
        << errors[0];
    EXPECT_FALSE(local_state()->GetBoolean(prefs::kUpdateAvailable));
  }
}

TEST_F(AutoUpdateThreadTest, OnlyBroadcastsOfTheCompanionAreHandled) {
  StartThread();
  // The connect frame carries the identity under which the router can address this client.
  std::optional<TestRouterPeer::Received> connect =
      peer_->ReceiveOfType(MessageType::CONNECT);
  ASSERT_TRUE(connect);
  // A directed message and an unknown frame type, then a real announcement:
  // only the last reaches the UI thread.
  peer_->SendFrame(connect->identity,
                   static_cast<int32_t>(MessageType::SERVER_MESSAGE),
                   Announcement("150.0"));
  // The number 99 stands for a type that the client does not know.
  peer_->SendFrame(connect->identity, 99, Announcement("151.0"));
  peer_->SendFrame(connect->identity,
                   static_cast<int32_t>(MessageType::BROADCAST),
                   Announcement("152.0"));
  // The receiver runs in real time, so its post has to be waited for. The announcement was sent
  // last, which means the two other frames have passed before it.
  ASSERT_TRUE(RunUiTaskFromReceiver());
  EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion), "152.0");
  // Neither version may appear in any log line, as even a handled but unstored announcement would
  // be logged with its version.
  EXPECT_FALSE(log_.Contains("150.0"));
  EXPECT_FALSE(log_.Contains("151.0"));
}

TEST_F(AutoUpdateThreadTest, PendingVersionIsComparedWithThePlatformVersion) {
  struct Case {
    // `log` is null where the check should stay silent: a newer version, a flag that is off, or no
    // stored version.
    bool available;
    const char* stored;
    bool cleared;
    const char* log;  // ZELK when cleared, ERROR when invalid
  };
  const Case cases[] = {
      {true, "148.0.7778.0", true,
       "Current version 148.0.7778.0 is >= update version 148.0.7778.0, "
       "clearing update prefs"},
      {true, "148.0.7778", true,
       "Current version 148.0.7778.0 is >= update version 148.0.7778, "
       "clearing update prefs"},
      {true, "1.1.0.51", true,
       "Current version 148.0.7778.0 is >= update version 1.1.0.51, clearing "
       "update prefs"},
      {true, "148.0.7778.0.1", false, nullptr},
      {true, "149.0.0.0", false, nullptr},
      {true, "abc", false,
       "Invalid version format - current: 148.0.7778.0, update: invalid"},
      {true, "1..2", false,
       "Invalid version format - current: 148.0.7778.0, update: invalid"},
      {true, "+1.0", false,
       "Invalid version format - current: 148.0.7778.0, update: invalid"},
      {true, "01.2", false,
       "Invalid version format - current: 148.0.7778.0, update: invalid"},
      {false, "1.0", false, nullptr},
      {true, "", false, nullptr},
  };
  // Never started: the check needs only local state and is called directly on the UI thread. The
  // destructor has to cope with a thread that has neither run nor created a client.
  AutoUpdateThread thread;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    local_state()->SetBoolean(prefs::kUpdateAvailable, c.available);
    local_state()->SetString(prefs::kUpdateVersion, c.stored);
    log_.Clear();
    thread.CheckPendingUpdateVersion();
    // The flag keeps its value unless the case clears it, so a version that cannot be parsed
    // leaves both preferences untouched.
    EXPECT_EQ(local_state()->GetBoolean(prefs::kUpdateAvailable),
              c.available && !c.cleared);
    EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion),
              c.cleared ? "" : c.stored);
    std::vector<std::string> logged = log_.AllMessages();
    // All severities are compared, so a silent case must not log even a warning.
    if (!c.log) {
      EXPECT_TRUE(logged.empty());
    } else {
      EXPECT_EQ(logged,
                std::vector<std::string>{
                    std::string(c.cleared ? "ZELK " : "ERROR ") + c.log});
    }
  }
}

TEST_F(AutoUpdateThreadTest, WrongTypedUpdatePrefsCountAsUnset) {
  TestingPrefServiceSimple* prefs = profile_manager_->local_state()->Get();
  // Written straight into the store, because the typed setters could not produce a value of the
  // wrong type.
  prefs->SetUserPref(prefs::kUpdateAvailable, base::Value("true"));
  prefs->SetUserPref(prefs::kUpdateVersion, base::Value(149));
  prefs->SetUserPref(prefs::kConfirmUpdate, base::Value(1));
  StartThread();
  // Neither line appears, so the pending check stopped early, with the flag read as false or the
  // version as empty.
  EXPECT_FALSE(log_.Contains("clearing update prefs"));
  EXPECT_FALSE(log_.Contains("Invalid version format"));
  // An announcement replaces them with values of the right type.
  AutoUpdateThread::OnBroadcastMessage(Announcement("149.0").c_str(),
                                       thread_.get());
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(local_state()->GetBoolean(prefs::kUpdateAvailable));
  EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion), "149.0");
}

TEST_F(AutoUpdateThreadTest, InstallRequestSendsOneConfirmation) {
  StartThread();
  // Waits until the client has connected, so the confirmation that follows has somewhere to go.
  ASSERT_TRUE(peer_->ReceiveOfType(MessageType::CONNECT));
  // The observer runs within this call and resets the preference, which is why the next check
  // needs no pumping. Only the send is posted to the control thread.
  local_state()->SetBoolean(prefs::kConfirmUpdate, true);
  // Reset at once by the observer.
  EXPECT_FALSE(local_state()->GetBoolean(prefs::kConfirmUpdate));
  task_environment_.RunUntilIdle();
  // Field 2 with 2 bytes, holding field 1 with the value 1, which is true.
  EXPECT_EQ(ClientMessages(1), std::vector<std::string>{"\x12\x02\x08\x01"});
  EXPECT_EQ(Count("ZELK", "Sent upgrade confirmation: true"), 1u);
  // Resetting the preference calls the observer a second time; it then reads false and returns
  // before logging, so the line is there once.
  EXPECT_EQ(Count("ZELK",
                  "Confirm update pref changed to true, triggering "
                  "update"),
            1u);
}

TEST_F(AutoUpdateThreadTest, StoredInstallRequestIsNotActedOn) {
  // Set before the start, when nobody is observing yet.
  local_state()->SetBoolean(prefs::kConfirmUpdate, true);
  StartThread();
  // True again is no change: nothing is sent, and the value stays.
  local_state()->SetBoolean(prefs::kConfirmUpdate, true);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(local_state()->GetBoolean(prefs::kConfirmUpdate));
  EXPECT_FALSE(log_.Contains("Sent upgrade confirmation"));
}

TEST_F(AutoUpdateThreadTest, ShutdownStopsTimersAndDropsQueuedUiTasks) {
  StartThread();
  ASSERT_TRUE(peer_->ReceiveOfType(MessageType::CONNECT));
  // Lands between two rounds: one report attempt at 60 seconds has happened and the next would be
  // due at 120.
  task_environment_.FastForwardBy(base::Seconds(90));
  ASSERT_EQ(Count("WARNING", kNoData), 1u);
  // An announcement whose UI tasks are still queued when the thread goes.
  AutoUpdateThread::OnBroadcastMessage(Announcement("160.0").c_str(),
                                       thread_.get());
  // The announcement has been posted but not run. Destroying the thread invalidates the weak
  // references that its two tasks hold.
  thread_.reset();
  // The destructor ran the final clean-up exactly once, through the counter put in its place.
  EXPECT_EQ(g_cleanups, 1);
  std::optional<TestRouterPeer::Received> goodbye =
      peer_->ReceiveOfType(MessageType::DISCONNECT);
  ASSERT_TRUE(goodbye);
  EXPECT_STREQ(goodbye->frame().text, "Goodbye");

  // Long enough for 15 report rounds and 3 companion checks, had a timer survived. It also runs
  // the two queued tasks, which must do nothing.
  task_environment_.FastForwardBy(base::Seconds(900));
  EXPECT_EQ(Count("WARNING", kNoData), 1u);
  EXPECT_FALSE(local_state()->GetBoolean(prefs::kUpdateAvailable));
  EXPECT_FALSE(log_.Contains("Update prefs updated"));
}

TEST_F(AutoUpdateThreadTest, ShutdownEndsAReportWaitingForTheUiThread) {
  // Only the shutdown can end this wait.
  SetUiThreadWaitTimeoutForTesting(base::Days(1));
  StartThread();
  // Posted directly, since moving the clock to the first round would also run the UI thread, which
  // then would answer the wait.
  thread_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&AutoUpdateThread::SendUpgradeInfoIfExists,
                                base::Unretained(thread_.get())));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Spins without running UI tasks, so the report stays blocked. The deadline turns a report that
  // never waits into a failure instead of a hang.
  while (GetBlockedUiThreadWaitCountForTesting() == 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline)
        << "the report never waited for the UI thread";
    base::PlatformThread::YieldCurrentThread();
  }
  // The UI thread joins without running the report's task.
  thread_.reset();
  // The join returned, and the report took the path for missing data.
  EXPECT_EQ(Count("WARNING", kNoData), 1u);
  // The question the report had put to the UI thread may still be queued; it runs here, after its
  // asker has gone.
  task_environment_.RunUntilIdle();
}

constexpr char kDuplicate[] =
    "Update bubble is already showing, skipping duplicate display";

TEST_F(AutoUpdateThreadTest, AnnouncementShowsOneBubbleAtTheAppMenuButton) {
  // Opened before the announcement, because the bubble looks for the last active window at that
  // moment and does not wait for one.
  Browser* browser = OpenWindow();
  StartThread();
  Announce("149.0.1");
  std::vector<views::ShownBubble> bubbles = views::GetShownBubbles();
  ASSERT_EQ(bubbles.size(), 1u);
  const views::ShownBubble& bubble = bubbles[0];
  EXPECT_EQ(bubble.title, u"New version available.");
  EXPECT_EQ(bubble.paragraphs,
            std::vector<std::u16string>{u"A new update is ready to install, "
                                        u"please confirm to close the "
                                        u"browser."});
  EXPECT_EQ(bubble.buttons, (std::vector<std::u16string>{u"OK", u"Cancel"}));
  EXPECT_FALSE(bubble.close_button_shown);
  EXPECT_FALSE(bubble.close_on_deactivate);
  EXPECT_TRUE(bubble.is_alert_dialog);
  // The anchor is the frame of the window that holds the app menu button.
  EXPECT_EQ(bubble.anchor_widget,
            BrowserView::GetBrowserViewForBrowser(browser)->frame());
  EXPECT_EQ(bubble.arrow, views::BubbleBorder::TOP_RIGHT);
  EXPECT_TRUE(thread_->update_bubble_showing_for_testing());

  // Losing the focus keeps it; a second announcement updates the preferences
  // but opens no second bubble.
  EXPECT_TRUE(views::DeactivateBubble(bubble.widget));
  // The second announcement comes while the flag is set: the preferences take the new version, and
  // the bubble step ends at the duplicate line.
  Announce("149.0.2");
  EXPECT_EQ(views::GetShownBubbles().size(), 1u);
  EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion), "149.0.2");
  EXPECT_EQ(Count("ZELK", kDuplicate), 1u);
}

// What the user does with the bubble, then what the next announcement finds.
TEST_F(AutoUpdateThreadTest, BubbleAnswersAndTheNextAnnouncement) {
  enum class Action { kOk, kCancel, kCloseWindow };
  // `sent` is empty where the companion should get no answer from the bubble.
  struct Case {
    const char* name;
    Action action;
    std::optional<std::string> sent;  // the frame's text the companion gets
    bool next_bubble;
  };
  const Case cases[] = {
      {"OK", Action::kOk, std::string("\x12\x02\x08\x01"), false},
      // The refusal's encoding, 0x12 0x00, reaches the companion cut at its
      // zero byte.
      {"Cancel", Action::kCancel, std::string("\x12"), true},
      {"window closed", Action::kCloseWindow, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case builds its own window, thread and connection, so neither the bubble flag nor a
    // frame carries over.
    Browser* browser = OpenWindow();
    StartThread();
    // Takes the connect frame off the router and makes sure the client is connected before a
    // button sends its answer.
    std::optional<TestRouterPeer::Received> connect =
        peer_->ReceiveOfType(MessageType::CONNECT);
    ASSERT_TRUE(connect);
    Announce("150.0");
    ASSERT_EQ(views::GetShownBubbles().size(), 1u);
    views::Widget* bubble = views::GetShownBubbles()[0].widget;
    // Drops the lines of the first announcement, so that the checks below see only what the action
    // and the next announcement log.
    log_.Clear();
    switch (c.action) {
      case Action::kOk:
        EXPECT_TRUE(views::PressBubbleOk(bubble));
        break;
      case Action::kCancel:
        EXPECT_TRUE(views::PressBubbleCancel(bubble));
        break;
      case Action::kCloseWindow:
        BrowserList::GetInstance()->CloseBrowser(browser);
        // Without a new window the next announcement would lack an anchor, and a missing bubble
        // would prove nothing about the flag.
        browser = OpenWindow();
        break;
    }
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(views::GetShownBubbles().empty());
    if (c.sent) {
      EXPECT_EQ(ClientMessages(1), std::vector<std::string>{*c.sent});
    }
    // The buttons log nothing of their own; the refusal's cut is warned of.
    EXPECT_EQ(log_.Contains("holds a zero byte"), c.action == Action::kCancel);
    EXPECT_EQ(log_.Has("ZELK",
                       "Update bubble closed, ready to show new notifications"),
              c.action == Action::kCancel);

    Announce("151.0");
    EXPECT_EQ(local_state()->GetString(prefs::kUpdateVersion), "151.0");
    EXPECT_EQ(views::GetShownBubbles().size(), c.next_bubble ? 1u : 0u);
    EXPECT_EQ(Count("ZELK", kDuplicate), c.next_bubble ? 0u : 1u);
    // Windows are closed before the thread ends, as in TearDown, and the fresh router gives the
    // next case an empty queue under a new name.
    BrowserList::GetInstance()->CloseAllBrowsers();
    thread_.reset();
    peer_ = std::make_unique<TestRouterPeer>();
    AutoUpdateThread::SetServerNameForTesting(peer_->server_name());
  }
}

// A toolbar that exists but has no app menu button, which lets the last check before the bubble
// fail by itself.
class NoAppMenuButton : public ToolbarButtonProvider {
 public:
  AppMenuButton* GetAppMenuButton() override { return nullptr; }
};

// A window without what the bubble anchors to: the preferences keep the
// announcement, no bubble opens and none is retried.
TEST_F(AutoUpdateThreadTest, BubbleNeedsAWindowWithAnAppMenuButton) {
  // In the order in which ShowUpdateBubble looks for them; each value lets the search get one step
  // further before it fails.
  enum class Window { kNone, kWithoutView, kWithoutToolbar, kWithoutButton };
  struct Case {
    Window window;
    const char* error;
  };
  const Case cases[] = {
      {Window::kNone, "Cannot show update bubble: no active browser window"},
      {Window::kWithoutView, "Cannot show update bubble: BrowserView is null"},
      {Window::kWithoutToolbar,
       "Cannot show update bubble: toolbar_button_provider is null"},
      {Window::kWithoutButton,
       "Cannot show update bubble: app menu button is null"},
  };
  // Views keep a plain pointer to it. The loop closes each case's window before it ends, so no
  // view is left holding the pointer when this local goes away.
  NoAppMenuButton no_button;
  StartThread();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // Removes the usable window that the previous case opened at its end.
    BrowserList::GetInstance()->CloseAllBrowsers();
    if (c.window == Window::kWithoutView) {
      // Gives a browser that is listed as active but has no view.
      Browser::CreateParams params(profile_, true);
      params.skip_window_creation_for_testing = true;
      ASSERT_TRUE(Browser::Create(params));
    } else if (c.window != Window::kNone) {
      BrowserView* view = BrowserView::GetBrowserViewForBrowser(OpenWindow());
      view->SetToolbarButtonProvider(
          c.window == Window::kWithoutButton ? &no_button : nullptr);
    }
    log_.Clear();
    Announce("152.0");
    EXPECT_EQ(log_.Messages("ERROR"), std::vector<std::string>{c.error});
    EXPECT_TRUE(local_state()->GetBoolean(prefs::kUpdateAvailable));
    // The flag stays false after a failed attempt; otherwise the following case would stop at the
    // duplicate check and not reach its own error.
    EXPECT_FALSE(thread_->update_bubble_showing_for_testing());
    // A usable window now does not bring the bubble back.
    BrowserList::GetInstance()->CloseAllBrowsers();
    // A window with everything the bubble needs. Pumping the tasks shows that no retry was queued.
    OpenWindow();
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(views::GetShownBubbles().empty());
  }
}

// Client creation fails for good once the library has been ended; the child
// process of a death test keeps that from the other tests.
TEST_F(AutoUpdateThreadTest, ClientCreationFailureLeavesTheThreadIdle) {
  // This style runs the test binary again for the child instead of only forking, which matters
  // because the fixture has already started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child ends the library for real, starts the thread and moves the clock by 900 seconds,
  // enough for 15 reports and 3 checks. It exits with 0 only if the creation error is the single
  // line logged, no client or timer exists, and the destructor still ran its clean-up once. The
  // printed values tell which condition failed.
  EXPECT_EXIT(
      {
        zelk_ipc_cleanup();
        StartThread();
        task_environment_.FastForwardBy(base::Seconds(900));
        const bool one_error =
            log_.Messages("ERROR") ==
            std::vector<std::string>{"Failed to create IPC client"};
        const bool nothing_else =
            log_.Messages("ZELK").empty() && log_.Messages("WARNING").empty();
        const AutoUpdateThread::StateForTesting state = StateOnControlThread();
        thread_.reset();
        const bool idle = !state.client_present &&
                          !state.report_timer_running &&
                          !state.watchdog_timer_running;
        fprintf(stderr, "one_error=%d nothing_else=%d idle=%d cleanups=%d\n",
                one_error, nothing_else, idle, g_cleanups);
        _exit(one_error && nothing_else && idle && g_cleanups == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zelk
