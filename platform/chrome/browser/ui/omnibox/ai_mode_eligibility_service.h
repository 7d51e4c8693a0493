// Mirrors the platform's AI-mode eligibility service: a profile's keyed
// service that says whether AI mode may be offered to the profile, behind the
// feature kAiModeOmniboxEntryPoint (enabled by default). The platform asks a
// server and reads the profile's search settings; the stand-in takes that
// answer at construction, and its factory builds every service eligible.
// Left out: the server request, its refresh and its observers.
#ifndef CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_H_
#define CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_H_

#include "base/feature_list.h"
#include "components/keyed_service/core/keyed_service.h"

namespace omnibox {

BASE_DECLARE_FEATURE(kAiModeOmniboxEntryPoint);

}  // namespace omnibox

class AiModeEligibilityService : public KeyedService {
 public:
  explicit AiModeEligibilityService(bool eligible);
  AiModeEligibilityService(const AiModeEligibilityService&) = delete;
  AiModeEligibilityService& operator=(const AiModeEligibilityService&) = delete;
  ~AiModeEligibilityService() override;

  bool IsAiModeEligible() const { return eligible_; }

 private:
  const bool eligible_;
};

#endif  // CHROME_BROWSER_UI_OMNIBOX_AI_MODE_ELIGIBILITY_SERVICE_H_
