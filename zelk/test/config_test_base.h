// A fixture for the configuration's tests: a browser task environment (the
// test's thread is the UI thread), a testing browser process with a profile
// manager whose last-used profile ("Default") is loaded, the browser's
// extension client, the built-in extension ready to be added to the profile's
// registry, and the log captured.
#ifndef ZELK_TEST_CONFIG_TEST_BASE_H_
#define ZELK_TEST_CONFIG_TEST_BASE_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"
#include "zelk/test/scoped_log_capture.h"

class Profile;
class TestingProfile;
class TestingProfileManager;

namespace extensions {
class Extension;
}  // namespace extensions

namespace zelk {

class Config;

namespace test {

class ConfigTestBase : public ::testing::Test {
 protected:
  ConfigTestBase();
  ~ConfigTestBase() override;

  void SetUp() override;
  void TearDown() override;

  // The last-used profile (null after DestroyProfile()).
  Profile* profile() { return profile_; }
  // ConfigurationManager::get_config of profile().
  Config* GetConfig();
  ScopedLogCapture& log() { return *log_; }
  const extensions::Extension* zelk_extension() const {
    return zelk_extension_.get();
  }

  // Runs every task, on the UI thread and in the thread pool, until none is
  // left.
  void RunUntilIdle();
  size_t PendingUiTaskCount();

  // Puts the built-in extension into the profile's registry, enabled, and tells
  // the observers.
  void AddZelkExtension();
  // Takes it out again (disabled), with the unloaded notification.
  void UnloadZelkExtension();
  // Writes `values` into the built-in extension's local area, as the extension
  // would, and runs until idle.
  void WriteStorage(base::Value::Dict values);
  // Reports `changes` of the built-in extension's local area through the
  // storage front end, as the platform would; the storage itself is left as it
  // is.
  void NotifyStorageChange(base::Value changes);

  // Replaces the last-used profile with one whose extension registry is
  // missing.
  void UseProfileWithoutExtensionRegistry();
  // Ends the last-used profile and its services, as the profile manager does at
  // shutdown.
  void DestroyProfile();

 private:
  content::BrowserTaskEnvironment task_environment_;
  std::unique_ptr<ScopedLogCapture> log_;
  std::unique_ptr<TestingProfileManager> profile_manager_;
  std::unique_ptr<TestingProfile> own_profile_;
  Profile* profile_ = nullptr;
  scoped_refptr<const extensions::Extension> zelk_extension_;
};

}  // namespace test
}  // namespace zelk

#endif  // ZELK_TEST_CONFIG_TEST_BASE_H_
