/*
 * Decides whether the location bar may offer the AI-mode button. The checks run in turn and the
 * first to fail answers false: the profile's configuration, its pref, its eligibility service
 * together with the feature, and last the state of the location bar. ShowingPage builds that state
 * from a URL.
 */
#include "chrome/browser/ui/omnibox/ai_mode_button_eligibility.h"

#include "base/feature_list.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service_factory.h"
#include "components/omnibox/browser/omnibox_prefs.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace omnibox {

// static
LocationBarContext LocationBarContext::ShowingPage(const GURL& url) {
  LocationBarContext context;
  context.current_url = url;
  if (url.SchemeIs("chrome")) {
    context.page_type = url.host() == "new-tab-page" ? PageType::kNewTabPage
                                                     : PageType::kInternal;
  }
  return context;
}

bool AiModeButtonEligibility(Profile* profile,
                             const LocationBarContext& context) {
  // Zelk: the AI-mode button only where the profile's configuration allows
  // AI mode; without a configuration, never.
  zelk::Config* zelk_config = zelk::ConfigurationManager::get_config(profile);
  if (!zelk_config || !zelk_config->ai_mode_allowed()) {
    return false;
  }

  if (!profile || !profile->GetPrefs()->GetBoolean(kShowAiModeOmniboxButton)) {
    return false;
  }
  const AiModeEligibilityService* service =
      AiModeEligibilityServiceFactory::GetForProfile(profile);
  if (!service || !base::FeatureList::IsEnabled(kAiModeOmniboxEntryPoint) ||
      !service->IsAiModeEligible()) {
    return false;
  }
  // A default-constructed context has an empty URL, which is not valid, so it gets no button.
  return !context.user_input_in_progress && context.current_url.is_valid() &&
         context.page_type != LocationBarContext::PageType::kInternal;
}

}  // namespace omnibox
