// Mirrors the platform's third_party/blink/public/common/features.h: the web
// engine's features that the browser reads. Only the user agent's reduced
// minor version. Left out: every other feature.
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_

#include "base/feature_list.h"

namespace blink::features {

// The user agent names the platform by its major version only
// ("Chrome/148.0.0.0") and a fixed system version.
BASE_DECLARE_FEATURE(kReduceUserAgentMinorVersion);

}  // namespace blink::features

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_FEATURES_H_
