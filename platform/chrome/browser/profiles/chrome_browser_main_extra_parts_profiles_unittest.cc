#include "chrome/browser/profiles/chrome_browser_main_extra_parts_profiles.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "components/keyed_service/content/browser_context_dependency_manager.h"
#include "components/keyed_service/core/keyed_service_base_factory.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ExitedWithCode;

// The names of the factories in the order that services are made for a new
// profile.
std::vector<std::string> ConstructionOrder() {
  std::vector<std::string> names;
  for (KeyedServiceBaseFactory* factory :
       BrowserContextDependencyManager::GetInstance()
           ->GetConstructionOrderForTesting()) {
    names.push_back(factory->name());
  }
  return names;
}

// The order holds for a process whose first factories these are, as at the
// browser's start. Other tests of this binary may have built some of them
// already, so the order is checked in a fresh copy of the binary (the
// "threadsafe" style starts one).
TEST(ChromeBrowserMainExtraPartsProfilesDeathTest,
     BuildsEveryFactoryOnceInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ChromeBrowserMainExtraPartsProfiles::
            EnsureBrowserContextKeyedServiceFactoriesBuilt();
        ChromeBrowserMainExtraPartsProfiles::
            EnsureBrowserContextKeyedServiceFactoriesBuilt();
        const std::vector<std::string> names = ConstructionOrder();
        // Zelk: the configuration's factory follows "LiveTranslateController".
        if (!testing::Value(
                names, ElementsAre("ExtensionRegistry", "EventRouter",
                                   "ExtensionPrefs", "StorageFrontend",
                                   "ExtensionManagement", "ExtensionSystem",
                                   "ToolbarActionsModel",
                                   "LiveTranslateController", "ZelkConfig",
                                   "captive_portal::CaptivePortalService"))) {
          for (const std::string& name : names) {
            std::cerr << name << "\n";
          }
          std::exit(1);
        }
        std::exit(0);
      },
      ExitedWithCode(0), "");
}

}  // namespace
