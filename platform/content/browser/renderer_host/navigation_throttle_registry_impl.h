// Mirrors the platform's content::NavigationThrottleRegistryImpl: owns one
// navigation's throttles, asks the browser client for them, and runs them for
// each step of the navigation, the first that does not proceed deciding. A
// throttle that defers stops the run until it resumes it (the next throttle is
// asked) or cancels it. The owner hears every outcome, DEFER included, through
// its delegate.
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_THROTTLE_REGISTRY_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_THROTTLE_REGISTRY_IMPL_H_

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_throttle_registry.h"

namespace content {

class NavigationThrottleRegistryImpl : public NavigationThrottleRegistry {
 public:
  enum class Event {
    kWillStartRequest,
    kWillRedirectRequest,
    kWillFailRequest,
    kWillProcessResponse,
    kWillCommitWithoutUrlLoader,
  };

  class Delegate {
   public:
    // The run for `event` ended with `result`, or paused on DEFER. The delegate
    // may end the navigation (and with it this registry) from here.
    virtual void OnNavigationEventProcessed(
        Event event,
        NavigationThrottle::ThrottleCheckResult result) = 0;
    // Around each throttle's check, so that the tab can refuse navigations
    // started from inside.
    virtual void WillRunThrottleCheck() {}
    virtual void DidRunThrottleCheck() {}

   protected:
    virtual ~Delegate() = default;
  };

  NavigationThrottleRegistryImpl(NavigationHandle* navigation_handle,
                                 Delegate* delegate);
  NavigationThrottleRegistryImpl(const NavigationThrottleRegistryImpl&) =
      delete;
  NavigationThrottleRegistryImpl& operator=(
      const NavigationThrottleRegistryImpl&) = delete;
  ~NavigationThrottleRegistryImpl() override;

  // Asks the browser client for the navigation's throttles (once).
  void RegisterNavigationThrottles();

  // Runs the throttles for `event`, from the first.
  void ProcessNavigationEvent(Event event);

  // Called through NavigationThrottle::Resume / CancelDeferredNavigation.
  void ResumeProcessingNavigationEvent(NavigationThrottle* deferring_throttle);
  void CancelDeferredNavigation(NavigationThrottle* deferring_throttle,
                                NavigationThrottle::ThrottleCheckResult result);

  NavigationThrottle* GetDeferringThrottle() const {
    return deferring_throttle_;
  }
  const std::vector<std::unique_ptr<NavigationThrottle>>& throttles() const {
    return throttles_;
  }

  // NavigationThrottleRegistry:
  NavigationHandle& GetNavigationHandle() override;
  void AddThrottle(std::unique_ptr<NavigationThrottle> throttle) override;
  void MaybeAddThrottle(std::unique_ptr<NavigationThrottle> throttle) override;
  bool HasThrottle(std::string_view name) override;

 private:
  // Runs the throttles from `next_index_` on; the delegate's call is the last
  // thing it does.
  void ProcessInternal();

  raw_ptr<NavigationHandle> navigation_handle_;
  raw_ptr<Delegate> delegate_;
  bool registered_ = false;
  std::vector<std::unique_ptr<NavigationThrottle>> throttles_;
  Event event_ = Event::kWillStartRequest;
  size_t next_index_ = 0;
  raw_ptr<NavigationThrottle> deferring_throttle_ = nullptr;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_THROTTLE_REGISTRY_IMPL_H_
