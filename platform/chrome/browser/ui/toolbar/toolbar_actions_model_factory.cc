/*
 * Gives each regular or guest profile its ToolbarActionsModel, incognito profiles included, and
 * builds it on first request. GetForProfile asks the one factory instance, and the keyed-service
 * base class returns the model it holds for that profile or calls
 * BuildServiceInstanceForBrowserContext to make one. The base class owns the models, so callers
 * get a plain pointer that must not outlive the profile.
 */
#include "chrome/browser/ui/toolbar/toolbar_actions_model_factory.h"

#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/extension_system_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_prefs_factory.h"
#include "extensions/browser/extension_registry_factory.h"

// static
ToolbarActionsModel* ToolbarActionsModelFactory::GetForProfile(
    Profile* profile) {
  return static_cast<ToolbarActionsModel*>(
      GetInstance()->GetServiceForBrowserContext(profile, /*create=*/true));
}

// static
ToolbarActionsModelFactory* ToolbarActionsModelFactory::GetInstance() {
  static ToolbarActionsModelFactory* const instance =
      new ToolbarActionsModelFactory();
  return instance;
}

ToolbarActionsModelFactory::ToolbarActionsModelFactory()
    : ProfileKeyedServiceFactory(
          "ToolbarActionsModel",
          ProfileSelections::Builder()
              .WithRegular(ProfileSelection::kOwnInstance)
              .WithGuest(ProfileSelection::kOwnInstance)
              .Build()) {
  // Declaring these dependencies makes the keyed-service framework shut the model down before the
  // extension services, so that it never outlives what it reads from.
  DependsOn(extensions::ExtensionSystemFactory::GetInstance());
  DependsOn(extensions::ExtensionPrefsFactory::GetInstance());
  DependsOn(extensions::ExtensionRegistryFactory::GetInstance());
  DependsOn(extensions::ExtensionManagementFactory::GetInstance());
}

ToolbarActionsModelFactory::~ToolbarActionsModelFactory() = default;

std::unique_ptr<KeyedService>
ToolbarActionsModelFactory::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  return std::make_unique<ToolbarActionsModel>(
      Profile::FromBrowserContext(context),
      extensions::ExtensionPrefs::Get(context));
}
