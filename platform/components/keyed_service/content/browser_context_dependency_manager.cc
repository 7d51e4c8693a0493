/*
 * Gives callers with a browser context a typed way into the shared DependencyManager, whose
 * methods do the work. Each method passes its argument on unchanged; building for a regular and
 * for a testing context differs only in one flag.
 */
#include "components/keyed_service/content/browser_context_dependency_manager.h"

#include "content/public/browser/browser_context.h"

// static
BrowserContextDependencyManager*
BrowserContextDependencyManager::GetInstance() {
  // Built on the first call and never destroyed, so code that runs late in the process's exit can
  // still use it.
  static base::NoDestructor<BrowserContextDependencyManager> instance;
  return instance.get();
}

BrowserContextDependencyManager::BrowserContextDependencyManager() = default;

BrowserContextDependencyManager::~BrowserContextDependencyManager() = default;

void BrowserContextDependencyManager::RegisterProfilePrefsForServices(
    user_prefs::PrefRegistrySyncable* pref_registry) {
  RegisterPrefsForServices(pref_registry);
}

void BrowserContextDependencyManager::CreateBrowserContextServices(
    content::BrowserContext* context) {
  CreateContextServices(context, /*is_testing_context=*/false);
}

void BrowserContextDependencyManager::CreateBrowserContextServicesForTest(
    content::BrowserContext* context) {
  CreateContextServices(context, /*is_testing_context=*/true);
}

void BrowserContextDependencyManager::DestroyBrowserContextServices(
    content::BrowserContext* context) {
  DestroyContextServices(context);
}

void BrowserContextDependencyManager::MarkBrowserContextLive(
    content::BrowserContext* context) {
  MarkContextLive(context);
}
