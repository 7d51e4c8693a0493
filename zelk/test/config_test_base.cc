/*
 * Surrounds one profile with a testing browser process, captured logging and a component extension
 * that is built but not yet registered. SetUp makes these in order of dependence and TearDown
 * undoes them, with the log first in and last out so that lines from both phases are caught. The
 * extension and storage helpers act on whatever profile_ points to at the time, so swapping that
 * pointer redirects them. Storage writes run the task loop before returning, while change reports
 * do not.
 */
#include "zelk/test/config_test_base.h"

#include <string>
#include <utility>

#include "base/check.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "chrome/test/base/testing_profile_manager.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_factory.h"
#include "extensions/common/extension.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace zelk::test {

ConfigTestBase::ConfigTestBase() = default;
ConfigTestBase::~ConfigTestBase() = default;

void ConfigTestBase::SetUp() {
  log_ = std::make_unique<ScopedLogCapture>();
  TestingBrowserProcess::CreateInstance();
  profile_manager_ = std::make_unique<TestingProfileManager>(
      TestingBrowserProcess::GetGlobal());
  ASSERT_TRUE(profile_manager_->SetUp());
  // "Default" is the last-used profile while "profile.last_used" is empty.
  profile_ = profile_manager_->CreateTestingProfile("Default");

  base::Value::Dict manifest;
  manifest.Set("manifest_version", 3);
  manifest.Set("name", "Zelk");
  manifest.Set("version", "1.1.0.50");
  std::string error;
  // The ID is given explicitly because the registry and storage change calls below name the
  // extension by kZelkExtensionId. On failure Create returns null and fills in the error that the
  // assertion prints.
  zelk_extension_ = extensions::Extension::Create(
      base::FilePath("zelk_extension/extension"),
      extensions::mojom::ManifestLocation::kComponent, manifest,
      extensions::Extension::NO_FLAGS, kZelkExtensionId, &error);
  ASSERT_TRUE(zelk_extension_) << error;
}

void ConfigTestBase::TearDown() {
  // This pointer does not own the profile, so it is cleared before either owner lets go.
  profile_ = nullptr;
  profile_manager_.reset();
  own_profile_.reset();
  // Tasks posted while the profiles were destroyed run here, while the browser process still
  // exists.
  RunUntilIdle();
  TestingBrowserProcess::DeleteInstance();
  log_.reset();
}

Config* ConfigTestBase::GetConfig() {
  return ConfigurationManager::get_config(profile_);
}

void ConfigTestBase::RunUntilIdle() {
  task_environment_.RunUntilIdle();
}

size_t ConfigTestBase::PendingUiTaskCount() {
  return task_environment_.GetPendingMainThreadTaskCount();
}

void ConfigTestBase::AddZelkExtension() {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile_);
  CHECK(registry);
  // After an unload the extension sits in the disabled set and must leave it before it is enabled
  // again. On a first add there is nothing to remove, so the result is ignored.
  registry->RemoveDisabled(kZelkExtensionId);
  CHECK(registry->AddEnabled(zelk_extension_));
  registry->TriggerOnLoaded(zelk_extension_.get());
}

void ConfigTestBase::UnloadZelkExtension() {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile_);
  CHECK(registry);
  // Stops the test unless AddZelkExtension came first.
  CHECK(registry->RemoveEnabled(kZelkExtensionId));
  registry->AddDisabled(zelk_extension_);
  registry->TriggerOnUnloaded(zelk_extension_.get(),
                              extensions::UnloadedExtensionReason::DISABLE);
}

void ConfigTestBase::WriteStorage(base::Value::Dict values) {
  // The callback writes through a pointer to this local, so the loop has to run before the
  // function returns. The final check catches a callback that did not run.
  bool written = false;
  extensions::StorageFrontend::Get(profile_)->Set(
      zelk_extension_, extensions::StorageAreaNamespace::kLocal,
      std::move(values),
      base::BindOnce(
          [](bool* written, extensions::StorageFrontend::ResultStatus status) {
            CHECK(status.success) << status.error.value_or("");
            *written = true;
          },
          &written));
  RunUntilIdle();
  CHECK(written);
}

void ConfigTestBase::NotifyStorageChange(base::Value changes) {
  extensions::StorageFrontend::Get(profile_)->OnSettingsChanged(
      kZelkExtensionId, extensions::StorageAreaNamespace::kLocal,
      std::move(changes));
}

void ConfigTestBase::UseProfileWithoutExtensionRegistry() {
  // The empty testing factory makes the registry service null for this profile, so
  // AddZelkExtension would stop at its registry check.
  own_profile_ = TestingProfile::Builder()
                     .AddTestingFactory(
                         extensions::ExtensionRegistryFactory::GetInstance(),
                         BrowserContextKeyedServiceFactory::TestingFactory())
                     .Build();
  profile_ = own_profile_.get();
}

void ConfigTestBase::DestroyProfile() {
  profile_ = nullptr;
  // Dropping the process's profile manager destroys the profiles it owns. GetConfig passes a null
  // profile from here on.
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  RunUntilIdle();
}

}  // namespace zelk::test
