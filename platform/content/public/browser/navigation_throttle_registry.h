// Mirrors the platform's content::NavigationThrottleRegistry: the list of one
// navigation's throttles, which the browser's client fills
// (ContentBrowserClient::CreateThrottlesForNavigation) when the navigation's
// request is about to start; it owns the throttles for the navigation's life
// and runs them in the order they were added. Left out: the attribute-based
// throttle filters.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_REGISTRY_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_REGISTRY_H_

#include <memory>
#include <string_view>

namespace content {

class NavigationHandle;
class NavigationThrottle;

class NavigationThrottleRegistry {
 public:
  virtual ~NavigationThrottleRegistry() = default;

  virtual NavigationHandle& GetNavigationHandle() = 0;

  // Adds a throttle; it must not be null.
  virtual void AddThrottle(std::unique_ptr<NavigationThrottle> throttle) = 0;
  // The same, for a throttle that may be null (then nothing is added).
  virtual void MaybeAddThrottle(
      std::unique_ptr<NavigationThrottle> throttle) = 0;

  // True when a throttle of this name (GetNameForLogging) is registered.
  virtual bool HasThrottle(std::string_view name) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_REGISTRY_H_
