// Stand-in facility, without a platform counterpart: the platform's throttle
// runner reports each throttle's answer only to its traces; the stand-in's
// browser (the shell) prints them. A process-wide callback hears every
// throttle's answer to every check of every navigation, right after the
// throttle gave it, PROCEED and DEFER included. The callback only looks: it
// must not start or end navigations. UI thread only.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_DECISION_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_DECISION_H_

#include <string>

#include "base/functional/callback.h"
#include "content/public/browser/navigation_throttle.h"

namespace content {

class NavigationHandle;

struct NavigationThrottleDecision {
  // The check: "WillStartRequest", "WillRedirectRequest", "WillFailRequest",
  // "WillProcessResponse" or "WillCommitWithoutUrlLoader".
  std::string check;
  // The throttle's GetNameForLogging().
  std::string throttle_name;
  NavigationThrottle::ThrottleCheckResult result;
};

using NavigationThrottleDecisionCallback =
    base::RepeatingCallback<void(NavigationHandle& navigation,
                                 const NavigationThrottleDecision& decision)>;

// Installs the callback (a null one removes it).
void SetNavigationThrottleDecisionCallback(
    NavigationThrottleDecisionCallback callback);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_DECISION_H_
