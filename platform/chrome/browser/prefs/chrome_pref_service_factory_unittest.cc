/*
 * Tests the "Local State" service against real files in a temporary folder: defaults and
 * persistence, recovery from a corrupt file, and the precedence of a managed store. Each test
 * builds its service through the fixture's Create(), which registers the preferences afresh but
 * uses the same path, so a second call stands for a restart of the browser.
 */
#include "chrome/browser/prefs/chrome_pref_service_factory.h"

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/value_map_pref_store.h"
#include "gtest/gtest.h"

namespace {

class LocalStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append("Local State");
  }

  std::unique_ptr<PrefService> Create(
      scoped_refptr<PrefStore> managed = nullptr) {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    chrome::RegisterLocalState(registry.get());
    return chrome_prefs::CreateLocalState(path_, std::move(managed),
                                          std::move(registry));
  }

  // Declared first so that it is destroyed last, after the members below; the services are locals
  // of the tests and are gone before it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
};

// The inner scope plays the first run: its service must be destroyed, and its changes written,
// before the second one reads the file.
TEST_F(LocalStateTest, RegistersThePlatformDefaultsAndPersists) {
  {
    std::unique_ptr<PrefService> local_state = Create();
    EXPECT_EQ(local_state->GetString(prefs::kProfileLastUsed), "");
    EXPECT_TRUE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
    local_state->SetBoolean(prefs::kBrowserGuestModeEnabled, false);
    local_state->SetString(prefs::kProfileLastUsed, "Work");
  }
  std::unique_ptr<PrefService> local_state = Create();
  EXPECT_FALSE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
  EXPECT_EQ(local_state->GetString(prefs::kProfileLastUsed), "Work");
}

TEST_F(LocalStateTest, CorruptLocalStateIsKeptAsideAndDefaultsAreUsed) {
  // The first text is cut off before its closing braces; the second is valid JSON, but its root is
  // a list instead of an object.
  for (const char* contents :
       {"{\"profile\": {\"last_used\": \"Work\"", "[true]"}) {
    SCOPED_TRACE(contents);
    ASSERT_TRUE(base::WriteFile(path_, contents));
    std::unique_ptr<PrefService> local_state = Create();
    EXPECT_EQ(local_state->GetInitializationStatus(),
              PrefService::INITIALIZATION_STATUS_ERROR);
    EXPECT_EQ(local_state->GetString(prefs::kProfileLastUsed), "");
    EXPECT_TRUE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
    std::string kept;
    ASSERT_TRUE(base::ReadFileToString(
        temp_dir_.GetPath().Append("Local State.bad"), &kept));
    // In the second round this also shows that the newer bad file replaced the one kept before.
    EXPECT_EQ(kept, contents);
  }
}

TEST_F(LocalStateTest, ManagedStoreImposesValuesAndNotifies) {
  auto managed = base::MakeRefCounted<ValueMapPrefStore>();
  // The test keeps its own reference to the store, so it can change managed values while the
  // service is running.
  std::unique_ptr<PrefService> local_state = Create(managed);
  PrefChangeRegistrar registrar;
  registrar.Init(local_state.get());
  int changes = 0;
  registrar.Add(
      prefs::kBrowserGuestModeEnabled,
      base::BindRepeating([](int* changes) { ++*changes; }, &changes));

  managed->SetValue(prefs::kBrowserGuestModeEnabled, base::Value(false), 0);
  // The default is true, so imposing false changes the effective value and notifies once.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
  EXPECT_TRUE(
      local_state->IsManagedPreference(prefs::kBrowserGuestModeEnabled));

  // The user's value is stored beneath the managed one: the effective value stays false, so no
  // observer is told and the count remains 1.
  local_state->SetBoolean(prefs::kBrowserGuestModeEnabled, true);
  EXPECT_FALSE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
  EXPECT_EQ(changes, 1);

  managed->RemoveValue(prefs::kBrowserGuestModeEnabled, 0);
  // With the managed value gone, the user's true shows through, a second change of the effective
  // value.
  EXPECT_TRUE(local_state->GetBoolean(prefs::kBrowserGuestModeEnabled));
  EXPECT_EQ(changes, 2);
}

}  // namespace
