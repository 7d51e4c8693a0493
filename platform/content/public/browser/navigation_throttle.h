// Mirrors the platform's content::NavigationThrottle: a check that runs at the
// steps of one navigation's request (start, each redirect, failure, response)
// or, for a navigation without a request (same-document), before it commits.
// Each check answers a ThrottleCheckResult:
//   PROCEED            go on with the next throttle, then the next step;
//   DEFER              wait until the throttle calls Resume() or
//   CancelDeferredNavigation(); CANCEL             end the navigation
//   (net::ERR_ABORTED unless another error is given); with
//                      error-page content the navigation commits an error page
//                      instead;
//   CANCEL_AND_IGNORE  the same, as a cancel the user should not notice;
//   BLOCK_REQUEST      commit an error page (net::ERR_BLOCKED_BY_CLIENT unless
//   another error is
//                      given).
// The first throttle that does not proceed decides; the later ones are not
// asked. The throttle holds its registry, and through it the navigation. Left
// out: BLOCK_REQUEST_AND_COLLAPSE, BLOCK_RESPONSE and the resume callbacks for
// tests.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_

#include <optional>
#include <string>

#include "net/base/net_errors.h"

namespace content {

class NavigationHandle;
class NavigationThrottleRegistry;

class NavigationThrottle {
 public:
  enum ThrottleAction {
    PROCEED,
    DEFER,
    CANCEL,
    CANCEL_AND_IGNORE,
    BLOCK_REQUEST,
  };

  class ThrottleCheckResult {
   public:
    // NOLINTNEXTLINE(google-explicit-constructor): throttles return a bare
    // action.
    ThrottleCheckResult(ThrottleAction action);
    ThrottleCheckResult(ThrottleAction action, net::Error net_error_code);
    ThrottleCheckResult(ThrottleAction action,
                        net::Error net_error_code,
                        std::optional<std::string> error_page_content);
    ThrottleCheckResult(const ThrottleCheckResult&);
    ThrottleCheckResult& operator=(const ThrottleCheckResult&);
    ~ThrottleCheckResult();

    ThrottleAction action() const { return action_; }
    // The error the navigation ends with; net::OK when none was given.
    net::Error net_error_code() const { return net_error_code_; }
    const std::optional<std::string>& error_page_content() const {
      return error_page_content_;
    }

   private:
    ThrottleAction action_;
    net::Error net_error_code_;
    std::optional<std::string> error_page_content_;
  };

  explicit NavigationThrottle(NavigationThrottleRegistry& registry);
  NavigationThrottle(const NavigationThrottle&) = delete;
  NavigationThrottle& operator=(const NavigationThrottle&) = delete;
  virtual ~NavigationThrottle();

  // The request is about to start.
  virtual ThrottleCheckResult WillStartRequest();
  // The server redirected; the navigation's URL is the redirect target.
  virtual ThrottleCheckResult WillRedirectRequest();
  // The request failed (GetNetErrorCode); an error page is about to commit.
  virtual ThrottleCheckResult WillFailRequest();
  // The response arrived; the document is about to commit.
  virtual ThrottleCheckResult WillProcessResponse();
  // A navigation without a request (same-document) is about to commit.
  virtual ThrottleCheckResult WillCommitWithoutUrlLoader();

  virtual const char* GetNameForLogging() = 0;

  NavigationHandle* navigation_handle() const;

  // For a throttle that deferred: go on with the next throttle, or end the
  // navigation with `result` (which must not proceed or defer).
  void Resume();
  void CancelDeferredNavigation(ThrottleCheckResult result);

 protected:
  NavigationThrottleRegistry& registry_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_THROTTLE_H_
