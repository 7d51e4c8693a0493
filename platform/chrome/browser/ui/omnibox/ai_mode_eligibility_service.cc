/*
 * Defines the AI-mode entry point's feature and a profile service holding one eligibility answer,
 * fixed at construction.
 */
#include "chrome/browser/ui/omnibox/ai_mode_eligibility_service.h"

namespace omnibox {

BASE_FEATURE(kAiModeOmniboxEntryPoint,
             "AiModeOmniboxEntryPoint",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace omnibox

AiModeEligibilityService::AiModeEligibilityService(bool eligible)
    : eligible_(eligible) {}

AiModeEligibilityService::~AiModeEligibilityService() = default;
