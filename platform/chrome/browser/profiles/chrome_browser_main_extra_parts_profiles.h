// Mirrors the platform's ChromeBrowserMainExtraPartsProfiles: the start-up step
// that builds every keyed-service factory before the first profile exists, so
// that each factory's dependency edges are in place when a profile's services
// are built and ended. Left out: the extra-parts hooks around it.
#ifndef CHROME_BROWSER_PROFILES_CHROME_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_
#define CHROME_BROWSER_PROFILES_CHROME_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_

class ChromeBrowserMainExtraPartsProfiles {
 public:
  ChromeBrowserMainExtraPartsProfiles() = delete;

  // Idempotent; called on the UI thread before the first profile is loaded.
  static void EnsureBrowserContextKeyedServiceFactoriesBuilt();
};

#endif  // CHROME_BROWSER_PROFILES_CHROME_BROWSER_MAIN_EXTRA_PARTS_PROFILES_H_
