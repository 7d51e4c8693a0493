#include "chrome/browser/ui/views/location_bar/ai_mode_page_action_icon_view.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/omnibox/ai_mode_button_eligibility.h"
#include "components/omnibox/browser/omnibox_prefs.h"
#include "components/prefs/pref_service.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

AiModePageActionIconView::AiModePageActionIconView(
    Profile* browser_profile,
    const omnibox::LocationBarContext* context)
    : browser_profile_(browser_profile), context_(context) {}

AiModePageActionIconView::~AiModePageActionIconView() = default;

void AiModePageActionIconView::Update() {
  UpdateImpl();
}

void AiModePageActionIconView::UpdateImpl() {
  // The view's browser window stands here as the profile it was given.
  if (!browser_profile_) {
    return;
  }

  // Zelk: the AI-mode icon stays hidden unless the window's profile has a
  // configuration that allows AI mode.
  zelk::Config* zelk_config =
      zelk::ConfigurationManager::get_config(browser_profile_);
  if (!zelk_config || !zelk_config->ai_mode_allowed()) {
    SetVisible(false);
    return;
  }

  const bool show_button = browser_profile_->GetPrefs()->GetBoolean(
      omnibox::kShowAiModeOmniboxButton);
  if (!context_) {
    return;
  }
  SetVisible(show_button &&
             omnibox::AiModeButtonEligibility(browser_profile_, *context_));
}
