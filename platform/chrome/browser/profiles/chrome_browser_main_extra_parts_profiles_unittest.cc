#include "chrome/browser/profiles/chrome_browser_main_extra_parts_profiles.h"

#include <string>
#include <vector>

#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;

TEST(ChromeBrowserMainExtraPartsProfilesTest, BuildsEveryFactoryOnceInOrder) {
  ChromeBrowserMainExtraPartsProfiles::
      EnsureBrowserContextKeyedServiceFactoriesBuilt();
  ChromeBrowserMainExtraPartsProfiles::
      EnsureBrowserContextKeyedServiceFactoriesBuilt();
  std::vector<std::string> names;
  for (KeyedServiceBaseFactory* factory :
       BrowserContextDependencyManager::GetInstance()
           ->GetConstructionOrderForTesting()) {
    names.push_back(factory->name());
  }
  // Zelk: the configuration's factory follows "LiveTranslateController".
  EXPECT_THAT(
      names,
      ElementsAre("ExtensionRegistry", "EventRouter", "ExtensionPrefs",
                  "StorageFrontend", "ExtensionManagement", "ExtensionSystem",
                  "ToolbarActionsModel", "LiveTranslateController",
                  "ZelkConfig", "captive_portal::CaptivePortalService"));
}

}  // namespace
