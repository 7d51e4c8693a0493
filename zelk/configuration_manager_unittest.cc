#include "zelk/configuration_manager.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "base/files/file_path.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"
#include "components/prefs/pref_service.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/config.h"
#include "zelk/test/config_test_base.h"
#include "zelk/test/scoped_log_capture.h"
#include "zelk/ui_thread_wait.h"

namespace zelk {
namespace {

// Polls until a thread is blocked in a wait for the UI thread; generous, for a
// loaded machine.
bool WaitUntilAWaiterIsBlocked() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (GetBlockedUiThreadWaitCountForTesting() == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ConfigurationManagerTest : public test::ConfigTestBase {
 protected:
  // Runs the UI thread's tasks until `done`; generous, for a loaded machine.
  bool RunUiThreadUntil(const std::atomic<bool>& done) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  void SetUp() override {
    test::ConfigTestBase::SetUp();
    ResetUiThreadWaitsForTesting();
  }
  void TearDown() override {
    ResetUiThreadWaitsForTesting();
    test::ConfigTestBase::TearDown();
  }

  // Loads the built-in extension with `data` into the last-used profile and
  // reads it.
  Config* LoadedConfig(base::Value::Dict data) {
    AddZelkExtension();
    WriteStorage(std::move(data));
    Config* config = GetConfig();
    RunUntilIdle();
    return config;
  }
};

TEST_F(ConfigurationManagerTest, NullProfileGivesNoConfig) {
  EXPECT_EQ(ConfigurationManager::get_config(nullptr), nullptr);
  EXPECT_TRUE(log().Has(
      "ERROR", "zelk::ConfigurationManager::get_config - Profile is null"));
}

TEST_F(ConfigurationManagerTest, ProfileWhoseShutdownStartedGivesNoConfig) {
  ASSERT_TRUE(GetConfig());
  profile()->NotifyWillBeDestroyed();
  EXPECT_EQ(ConfigurationManager::get_config(profile()), nullptr);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_config - Profile is shutting down, "
      "skipping Config access for: " +
          profile()->GetPath().value()));
}

TEST_F(ConfigurationManagerTest, OnlyRegularProfilesGetAConfig) {
  Profile* incognito =
      profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  ASSERT_TRUE(incognito);
  log().Clear();
  EXPECT_EQ(ConfigurationManager::get_config(incognito), nullptr);
  EXPECT_THAT(log().AllMessages(), testing::IsEmpty());

  // The regular profile's Config is made on this first request.
  EXPECT_FALSE(log().Contains("Creating Config"));
  Config* config = ConfigurationManager::get_config(profile());
  ASSERT_TRUE(config);
  EXPECT_EQ(ConfigurationManager::get_config(profile()), config);
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::ConfigurationManager::BuildServiceInstanceForBrowserContext - "
      "Creating Config for profile: " +
          profile()->GetPath().value()));

  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetGuestSession().Build();
  EXPECT_EQ(ConfigurationManager::get_config(guest.get()), nullptr);
  EXPECT_EQ(ConfigurationManager::get_config(
                guest->GetPrimaryOTRProfile(/*create_if_needed=*/true)),
            nullptr);
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetIsSystemProfile().Build();
  EXPECT_EQ(ConfigurationManager::get_config(system.get()), nullptr);
}

TEST_F(ConfigurationManagerTest,
       CurrentConfigIsTheLastUsedProfilesOnceItIsLoaded) {
  Config* config = GetConfig();
  EXPECT_EQ(ConfigurationManager::get_current_config_in_main_thread(), config);

  // A last-used profile that is not loaded stays unloaded: the accessors take
  // it only as they find it.
  ProfileManager* profile_manager = g_browser_process->profile_manager();
  g_browser_process->local_state()->SetString(prefs::kProfileLastUsed, "Other");
  const base::FilePath other = profile_manager->GetLastUsedProfileDir();
  ASSERT_EQ(other.BaseName().value(), "Other");
  log().Clear();
  EXPECT_EQ(ConfigurationManager::get_current_config_in_main_thread(), nullptr);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_current_config_in_main_thread - Profile "
      "not loaded yet"));
  EXPECT_EQ(ConfigurationManager::get_extension_data(), std::nullopt);
  EXPECT_EQ(ConfigurationManager::get_extension_value("connected"),
            std::nullopt);
  EXPECT_EQ(profile_manager->GetProfileByPath(other), nullptr);
  EXPECT_THAT(profile_manager->GetLoadedProfiles(),
              testing::ElementsAre(profile()));

  DestroyProfile();
  log().Clear();
  EXPECT_EQ(ConfigurationManager::get_current_config_in_main_thread(), nullptr);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_current_config_in_main_thread - Profile "
      "not loaded yet"));
}

TEST_F(ConfigurationManagerTest, AccessorsOnTheUiThreadAnswerDirectly) {
  LoadedConfig(base::Value::Dict().Set("username", "ada"));
  EXPECT_EQ(ConfigurationManager::get_extension_data(),
            base::Value::Dict().Set("username", "ada"));
  EXPECT_EQ(ConfigurationManager::get_extension_value("username"),
            base::Value("ada"));
  EXPECT_EQ(ConfigurationManager::get_extension_value("missing"), std::nullopt);
  EXPECT_EQ(GetBlockedUiThreadWaitCountForTesting(), 0);
}

TEST_F(ConfigurationManagerTest, AccessorsFromAnotherThreadWaitForOneUiTask) {
  LoadedConfig(
      base::Value::Dict().Set("accountName", "acme").Set("connected", true));

  std::optional<base::Value::Dict> data;
  std::optional<base::Value> value;
  std::atomic<bool> done = false;
  std::thread control([&] {
    data = ConfigurationManager::get_extension_data();
    value = ConfigurationManager::get_extension_value("accountName");
    done = true;
  });
  // Each call posts one task and waits until the UI thread has run it.
  ASSERT_TRUE(RunUiThreadUntil(done));
  control.join();
  EXPECT_EQ(
      data,
      base::Value::Dict().Set("accountName", "acme").Set("connected", true));
  EXPECT_EQ(value, base::Value("acme"));
}

TEST_F(ConfigurationManagerTest,
       AccessorsFromAnotherThreadAnswerNothingWithoutData) {
  ASSERT_TRUE(GetConfig());  // the extension is not there, so nothing is read
  std::optional<base::Value::Dict> data =
      base::Value::Dict().Set("stale", true);
  std::thread control(
      [&] { data = ConfigurationManager::get_extension_data(); });
  ASSERT_TRUE(WaitUntilAWaiterIsBlocked());
  RunUntilIdle();
  control.join();
  EXPECT_EQ(data, std::nullopt);
  EXPECT_TRUE(log().Has(
      "ZELK", "zelk::Config::get_extension_data - extension_data_ not loaded"));

  DestroyProfile();
  std::optional<base::Value> value = base::Value("stale");
  std::thread again(
      [&] { value = ConfigurationManager::get_extension_value("connected"); });
  ASSERT_TRUE(WaitUntilAWaiterIsBlocked());
  RunUntilIdle();
  again.join();
  EXPECT_EQ(value, std::nullopt);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_current_config_in_main_thread - Profile "
      "not loaded yet"));
}

TEST_F(ConfigurationManagerTest, WaiterReturnsNothingWhenTheBrowserShutsDown) {
  LoadedConfig(base::Value::Dict().Set("username", "ada"));

  std::optional<base::Value::Dict> data =
      base::Value::Dict().Set("stale", true);
  std::thread control(
      [&] { data = ConfigurationManager::get_extension_data(); });
  ASSERT_TRUE(WaitUntilAWaiterIsBlocked());
  // The UI thread begins the browser's shutdown and then joins the control
  // thread, never running the posted task first.
  EndUiThreadWaitsForShutdown();
  control.join();
  EXPECT_EQ(data, std::nullopt);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_extension_data - Browser shutdown began "
      "while waiting for the UI thread"));

  // The task still runs, with its waiter gone; that its answer reaches no later
  // wait is shown with the time-out, after which waits go on.
  RunUntilIdle();

  // Later waits do not start at all.
  std::optional<base::Value> value = base::Value("stale");
  std::thread late(
      [&] { value = ConfigurationManager::get_extension_value("username"); });
  late.join();
  EXPECT_EQ(value, std::nullopt);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_extension_value - Browser shutdown has "
      "begun, not waiting for the UI thread"));
  EXPECT_EQ(PendingUiTaskCount(), 0u);
}

TEST_F(ConfigurationManagerTest,
       WaitEndsAfterTheTimeOutAndItsLateTaskCannotAnswerTheNextWait) {
  LoadedConfig(
      base::Value::Dict().Set("accountName", "acme").Set("username", "ada"));
  SetUiThreadWaitTimeoutForTesting(base::Milliseconds(20));
  std::optional<base::Value> first = base::Value("stale");
  std::optional<base::Value> second;
  std::promise<void> first_ended;
  std::future<void> first_ended_future = first_ended.get_future();
  std::promise<void> next_may_start;
  std::future<void> next_may_start_future = next_may_start.get_future();
  // Both waits come from one frame of one thread, as the control thread's
  // timer makes them, so they sit at the same depth of its stack.
  std::thread control([&] {
    first = ConfigurationManager::get_extension_value("username");
    first_ended.set_value();
    next_may_start_future.wait();
    second = ConfigurationManager::get_extension_value("accountName");
  });
  first_ended_future.wait();  // the UI thread has not run the task
  EXPECT_EQ(first, std::nullopt);
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::ConfigurationManager::get_extension_value - Timed out waiting for "
      "the UI thread"));

  // The first wait's task runs late, while the next wait is blocked behind it.
  SetUiThreadWaitTimeoutForTesting(kUiThreadWaitTimeout);
  next_may_start.set_value();
  ASSERT_TRUE(WaitUntilAWaiterIsBlocked());
  EXPECT_EQ(PendingUiTaskCount(), 2u);
  RunUntilIdle();
  control.join();
  EXPECT_EQ(second, base::Value("acme"));
}

// Run in a fresh process in which the configuration's factory is the first one
// built: only its own declaration can then put the storage front end's factory
// before it (its services built before and shut down after every Config).
TEST(ConfigurationManagerDeathTest, StorageFrontendComesFirstByDeclaration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ConfigurationManager::GetInstance();
        std::string order;
        for (KeyedServiceBaseFactory* factory :
             BrowserContextDependencyManager::GetInstance()
                 ->GetConstructionOrderForTesting()) {
          order += std::string(" ") + factory->name();
        }
        std::fprintf(stderr, "order:%s\n", order.c_str());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "order:.* StorageFrontend .*ZelkConfig");
}

// Before the browser threads exist there is no UI thread to ask.
TEST(ConfigurationManagerWithoutThreadsTest,
     AccessorsAnswerNothingWithoutAUiTaskRunner) {
  test::ScopedLogCapture log;
  EXPECT_EQ(ConfigurationManager::get_extension_data(), std::nullopt);
  EXPECT_TRUE(log.Has("ERROR",
                      "zelk::ConfigurationManager::get_extension_data - UI "
                      "task runner is null"));
  EXPECT_EQ(ConfigurationManager::get_extension_value("connected"),
            std::nullopt);
  EXPECT_TRUE(log.Has("ERROR",
                      "zelk::ConfigurationManager::get_extension_value - UI "
                      "task runner is null"));
  EXPECT_EQ(GetBlockedUiThreadWaitCountForTesting(), 0);
}

}  // namespace
}  // namespace zelk
