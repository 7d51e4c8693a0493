/*
 * Gives throttles their default behaviour and their way back to the navigation. Each check
 * proceeds unless a subclass overrides it, so a throttle implements only the steps it cares about.
 * A throttle that deferred later calls Resume() or CancelDeferredNavigation(), and both hand the
 * decision to the registry it was constructed with.
 */
#include "content/public/browser/navigation_throttle.h"

#include <utility>

#include "content/browser/renderer_host/navigation_throttle_registry_impl.h"
#include "content/public/browser/navigation_throttle_registry.h"

namespace content {

// The shorter constructors delegate to the three-argument one; net::OK here means that no error
// was given, even for a cancel or a block.
NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(
    ThrottleAction action)
    : ThrottleCheckResult(action, net::OK, std::nullopt) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(
    ThrottleAction action,
    net::Error net_error_code)
    : ThrottleCheckResult(action, net_error_code, std::nullopt) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(
    ThrottleAction action,
    net::Error net_error_code,
    std::optional<std::string> error_page_content)
    : action_(action),
      net_error_code_(net_error_code),
      error_page_content_(std::move(error_page_content)) {}

NavigationThrottle::ThrottleCheckResult::ThrottleCheckResult(
    const ThrottleCheckResult&) = default;
NavigationThrottle::ThrottleCheckResult&
NavigationThrottle::ThrottleCheckResult::operator=(const ThrottleCheckResult&) =
    default;
NavigationThrottle::ThrottleCheckResult::~ThrottleCheckResult() = default;

// Only a reference is kept, so the registry must outlive the throttle.
NavigationThrottle::NavigationThrottle(NavigationThrottleRegistry& registry)
    : registry_(registry) {}

NavigationThrottle::~NavigationThrottle() = default;

NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillStartRequest() {
  // The bare action becomes a ThrottleCheckResult through the implicit one-argument constructor,
  // with net::OK and no error page content.
  return PROCEED;
}

NavigationThrottle::ThrottleCheckResult
NavigationThrottle::WillRedirectRequest() {
  return PROCEED;
}

NavigationThrottle::ThrottleCheckResult NavigationThrottle::WillFailRequest() {
  return PROCEED;
}

NavigationThrottle::ThrottleCheckResult
NavigationThrottle::WillProcessResponse() {
  return PROCEED;
}

NavigationThrottle::ThrottleCheckResult
NavigationThrottle::WillCommitWithoutUrlLoader() {
  return PROCEED;
}

NavigationHandle* NavigationThrottle::navigation_handle() const {
  // The address of a reference, so callers need no null check.
  return &registry_.GetNavigationHandle();
}

void NavigationThrottle::Resume() {
  // Every registry of the content layer is the implementation.
  static_cast<NavigationThrottleRegistryImpl&>(registry_)
      .ResumeProcessingNavigationEvent(this);
}

// Passes `this` along with the result, so the registry can tell which throttle is answering. The
// downcast relies on the same rule as in Resume().
void NavigationThrottle::CancelDeferredNavigation(ThrottleCheckResult result) {
  static_cast<NavigationThrottleRegistryImpl&>(registry_)
      .CancelDeferredNavigation(this, std::move(result));
}

}  // namespace content
