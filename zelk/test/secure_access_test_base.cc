#include "zelk/test/secure_access_test_base.h"

#include <utility>
#include <vector>

#include "base/check.h"
#include "base/functional/bind.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/webui/resources/grit/webui_resources.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_url.h"
#include "zelk/resources/zelk_resource_packs.h"
#include "zelk/test/internet_blocked_page_stand_in.h"

namespace zelk::test {

namespace {

void AddZelkExtensionTo(Profile* profile,
                        const extensions::Extension* extension) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  CHECK(registry);
  // Unlike AddZelkExtension, this does not clear the disabled set, which suits a newly built
  // profile. Adding the extension twice to one profile stops the test.
  CHECK(registry->AddEnabled(extension));
  registry->TriggerOnLoaded(extension);
}

}  // namespace

SecureAccessTestBase::SecureAccessTestBase() = default;
SecureAccessTestBase::~SecureAccessTestBase() = default;

void SecureAccessTestBase::SetUp() {
  ConfigTestBase::SetUp();
  // The packs the browser's start-up adds: the platform's WebUI scripts and
  // the product's own.
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  bundle.AddDataPackFromEntries({kWebuiResourcesPack, kWebuiResourcesPackSize});
  AddZelkResourcePacks(bundle);

  // The browser's pages, as its start-up registers them; the map is
  // process-wide and refuses a second registration.
  if (!content::WebUIConfigMap::GetInstance().GetConfig(
          profile(), GURL(kZelkInternetBlockedURL))) {
    RegisterChromeWebUIConfigs();
  }
  InternetBlockedPageStandIn::Register();

  // The call hands back the previous client, which TearDown must restore because the setting is
  // global.
  old_browser_client_ = content::SetBrowserClientForTesting(&browser_client_);
  network_ = std::make_unique<net::test::ScopedMockNetworkChangeNotifier>();
  // Tests start online and change the connection type themselves when they need to.
  network()->SetConnectionType(net::NetworkChangeNotifier::CONNECTION_WIFI);
}

void SecureAccessTestBase::TearDown() {
  RunUntilIdle();
  network_.reset();
  content::SetBrowserClientForTesting(old_browser_client_);
  InternetBlockedPageStandIn::Unregister();
  ConfigTestBase::TearDown();
}

std::unique_ptr<content::WebContents> SecureAccessTestBase::CreateTab(
    Profile* profile,
    bool hidden) {
  // The parameter hides the method of the same name, hence "this->". The caller owns the returned
  // tab and must destroy it before its profile goes, which for the fixture's profile means before
  // TearDown.
  content::WebContents::CreateParams params(profile ? profile
                                                    : this->profile());
  params.initially_hidden = hidden;
  return content::WebContents::Create(params);
}

void SecureAccessTestBase::LoadConfig(base::Value::Dict data) {
  // The values are written before GetConfig is called here, so a configuration created by that
  // call finds them in storage. The loop then runs so that loading can finish before is_loaded is
  // checked. A second call on the same profile stops in AddZelkExtension, because the extension is
  // already enabled.
  AddZelkExtension();
  WriteStorage(std::move(data));
  CHECK(GetConfig());
  RunUntilIdle();
  CHECK(GetConfig()->is_loaded());
}

std::unique_ptr<TestingProfile> SecureAccessTestBase::CreateProfileWithConfig(
    base::Value::Dict data) {
  // This profile is built outside the profile manager and the fixture keeps no reference to it.
  // The caller owns it and should release it before the fixture is torn down.
  std::unique_ptr<TestingProfile> other = TestingProfile::Builder().Build();
  AddZelkExtensionTo(other.get(), zelk_extension());
  WriteStorageOf(other.get(), std::move(data));
  CHECK(ConfigurationManager::get_config(other.get()));
  RunUntilIdle();
  CHECK(ConfigurationManager::get_config(other.get())->is_loaded());
  return other;
}

void SecureAccessTestBase::WriteStorageOf(Profile* profile,
                                          base::Value::Dict values) {
  // The callback holds a pointer to this local, so the function must not return before the loop
  // has run.
  bool written = false;
  extensions::StorageFrontend::Get(profile ? profile : this->profile())
      ->Set(zelk_extension(), extensions::StorageAreaNamespace::kLocal,
            std::move(values),
            base::BindOnce(
                [](bool* written,
                   extensions::StorageFrontend::ResultStatus status) {
                  CHECK(status.success) << status.error.value_or("");
                  *written = true;
                },
                &written));
  RunUntilIdle();
  CHECK(written);
}

void SecureAccessTestBase::RemoveStorageKeyOf(Profile* profile,
                                              const std::string& key) {
  bool removed = false;
  // Takes the key out of the storage area altogether, so ReadStorageOf then finds no value for it.
  extensions::StorageFrontend::Get(profile ? profile : this->profile())
      ->Remove(zelk_extension(), extensions::StorageAreaNamespace::kLocal,
               {key},
               base::BindOnce(
                   [](bool* removed,
                      extensions::StorageFrontend::ResultStatus status) {
                     CHECK(status.success) << status.error.value_or("");
                     *removed = true;
                   },
                   &removed));
  RunUntilIdle();
  CHECK(removed);
}

void SecureAccessTestBase::SetConnected(bool connected) {
  base::Value::Dict values;
  // Writes this one key; other stored values stay as they are.
  values.Set("connected", connected);
  WriteStorageOf(nullptr, std::move(values));
}

std::optional<base::Value> SecureAccessTestBase::ReadStorageOf(
    Profile* profile,
    const std::string& key) {
  std::optional<base::Value> result;
  // Kept apart from the result, because an absent key leaves the result empty even though the read
  // succeeded. The flag shows that the callback ran.
  bool done = false;
  extensions::StorageFrontend::Get(profile ? profile : this->profile())
      ->GetValues(
          zelk_extension(), extensions::StorageAreaNamespace::kLocal,
          std::vector<std::string>{key},
          base::BindOnce(
              [](std::optional<base::Value>* result, bool* done,
                 const std::string& key,
                 extensions::StorageFrontend::GetResult get_result) {
                CHECK(get_result.status.success);
                if (get_result.data) {
                  // Find takes the key literally, so "a.b" is one key and not a path. The value is
                  // cloned because the data it sits in is gone once the callback ends.
                  if (const base::Value* value = get_result.data->Find(key)) {
                    *result = value->Clone();
                  }
                }
                *done = true;
              },
              &result, &done, key));
  RunUntilIdle();
  CHECK(done);
  return result;
}

}  // namespace zelk::test
