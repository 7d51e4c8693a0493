/*
 * Defines the declared feature, which is on unless something overrides it.
 */
#include "third_party/blink/public/common/features.h"

namespace blink::features {

BASE_FEATURE(kReduceUserAgentMinorVersion,
             "ReduceUserAgentMinorVersion",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace blink::features
