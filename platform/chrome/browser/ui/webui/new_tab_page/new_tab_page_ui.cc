/*
 * Works out the new-tab page's compose-box and AI switches for one profile and returns them as a
 * dictionary. The helper tests build on each other: eligibility for AI mode feeds the compose-box
 * test, which feeds the two tool tests, while the action chips need eligibility but not the
 * compose box. The platform's answers are gathered first, the product's configuration may then
 * turn them off, and only after that are they written out.
 */
#include "chrome/browser/ui/webui/new_tab_page/new_tab_page_ui.h"

#include "base/feature_list.h"
#include "base/metrics/histogram_functions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service.h"
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service_factory.h"
#include "chrome/browser/ui/webui/new_tab_page/ntp_composebox_features.h"
#include "chrome/browser/ui/webui/new_tab_page/ntp_pref_names.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace {

bool IsProfileEligibleForAiMode(Profile* profile) {
  const AiModeEligibilityService* service =
      AiModeEligibilityServiceFactory::GetForProfile(profile);
  // The pointer is tested first, so a profile without a service counts as not eligible and is
  // never dereferenced through null.
  return service &&
         base::FeatureList::IsEnabled(omnibox::kAiModeOmniboxEntryPoint) &&
         service->IsAiModeEligible();
}

bool IsNtpComposeboxEnabled(Profile* profile) {
  return base::FeatureList::IsEnabled(ntp_features::kNtpComposebox) &&
         IsProfileEligibleForAiMode(profile);
}

bool IsDeepSearchEnabled(Profile* profile) {
  return IsNtpComposeboxEnabled(profile) &&
         base::FeatureList::IsEnabled(ntp_features::kNtpComposeboxDeepSearch);
}

bool IsCreateImageEnabled(Profile* profile) {
  return IsNtpComposeboxEnabled(profile) &&
         base::FeatureList::IsEnabled(ntp_features::kNtpComposeboxCreateImage);
}

bool AreActionChipsEnabled(Profile* profile) {
  // The preference is read last, only for an eligible profile with the feature enabled.
  return IsProfileEligibleForAiMode(profile) &&
         base::FeatureList::IsEnabled(ntp_features::kNtpActionChips) &&
         profile->GetPrefs()->GetBoolean(ntp_prefs::kNtpToolChipsVisible);
}

}  // namespace

// static
base::Value::Dict NewTabPageUI::GetLoadTimeValues(Profile* profile) {
  // Eligibility alone decides this value, as the compose-box test already requires it: with
  // kNtpComposebox off, an eligible profile gets true here and false for `show_composebox`.
  bool show_compose_entrypoint =
      IsProfileEligibleForAiMode(profile) || IsNtpComposeboxEnabled(profile);
  bool show_composebox = IsNtpComposeboxEnabled(profile);
  // Follows its feature alone; eligibility plays no part here.
  bool show_context_menu =
      base::FeatureList::IsEnabled(ntp_features::kNtpComposeboxContextMenu);
  bool show_deep_search = IsDeepSearchEnabled(profile);
  bool show_create_image = IsCreateImageEnabled(profile);
  bool action_chips_enabled = AreActionChipsEnabled(profile);

  // Zelk: compose and AI tools only where the page's profile has a
  // configuration that allows AI mode.
  zelk::Config* zelk_config = zelk::ConfigurationManager::get_config(profile);
  // A missing configuration counts as a refusal. This must stay ahead of the Set() calls and the
  // histogram check, which read these locals.
  if (!zelk_config || !zelk_config->ai_mode_allowed()) {
    show_compose_entrypoint = false;
    show_composebox = false;
    show_context_menu = false;
    show_deep_search = false;
    show_create_image = false;
    action_chips_enabled = false;
  }

  base::Value::Dict values;
  values.Set("searchboxShowComposeEntrypoint", show_compose_entrypoint);
  values.Set("searchboxShowComposebox", show_composebox);
  values.Set("composeboxShowContextMenu", show_context_menu);
  values.Set("composeboxShowContextMenuTabPreviews",
             base::FeatureList::IsEnabled(
                 ntp_features::kNtpComposeboxContextMenuTabPreviews));
  values.Set("composeboxContextMenuEnableMultiTabSelection",
             base::FeatureList::IsEnabled(
                 ntp_features::kNtpComposeboxContextMenuMultiTabSelection));
  values.Set("composeboxShowDeepSearchButton", show_deep_search);
  values.Set("composeboxShowCreateImageButton", show_create_image);
  values.Set("actionChipsEnabled", action_chips_enabled);
  // Tested after the override, so chips turned off by the configuration are recorded as well.
  if (!action_chips_enabled) {
    base::UmaHistogramBoolean(kActionChipsShownHistogram, false);
  }
  return values;
}
