/*
 * Puts one step of a navigation to its throttles in the order they were added and reports to the
 * delegate how the run ended. ProcessNavigationEvent stores the event and rewinds next_index_;
 * ProcessInternal then asks throttles until one gives something other than PROCEED. A DEFER leaves
 * next_index_ where it is, so ResumeProcessingNavigationEvent carries on from there, while
 * CancelDeferredNavigation reports a result without asking anyone else. State is settled before
 * the delegate is told, because the delegate may destroy the registry or begin the next event from
 * that call. A process-wide callback, when set, also hears each verdict.
 */
#include "content/browser/renderer_host/navigation_throttle_registry_impl.h"

#include <string>
#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/browser/navigation_throttle_decision.h"
#include "content/public/common/content_client.h"

namespace content {

namespace {

// Built on first use and never destroyed, so it adds no work at startup or exit. The reference
// lets the setter below replace the stored callback.
NavigationThrottleDecisionCallback& DecisionCallback() {
  static base::NoDestructor<NavigationThrottleDecisionCallback> callback;
  return *callback;
}

const char* CheckName(NavigationThrottleRegistryImpl::Event event) {
  using Event = NavigationThrottleRegistryImpl::Event;
  switch (event) {
    case Event::kWillStartRequest:
      return "WillStartRequest";
    case Event::kWillRedirectRequest:
      return "WillRedirectRequest";
    case Event::kWillFailRequest:
      return "WillFailRequest";
    case Event::kWillProcessResponse:
      return "WillProcessResponse";
    case Event::kWillCommitWithoutUrlLoader:
      return "WillCommitWithoutUrlLoader";
  }
  // The switch has no default, so the compiler can flag a new Event that lacks a name here; only a
  // value outside the enum gets this far.
  return "";
}

NavigationThrottle::ThrottleCheckResult RunCheck(
    NavigationThrottle* throttle,
    NavigationThrottleRegistryImpl::Event event) {
  using Event = NavigationThrottleRegistryImpl::Event;
  switch (event) {
    case Event::kWillStartRequest:
      return throttle->WillStartRequest();
    case Event::kWillRedirectRequest:
      return throttle->WillRedirectRequest();
    case Event::kWillFailRequest:
      return throttle->WillFailRequest();
    case Event::kWillProcessResponse:
      return throttle->WillProcessResponse();
    case Event::kWillCommitWithoutUrlLoader:
      return throttle->WillCommitWithoutUrlLoader();
  }
  return NavigationThrottle::PROCEED;
}

}  // namespace

// One callback serves every registry in the process, and setting it replaces the previous one. A
// null callback turns the reports off, since ProcessInternal tests it before each call.
void SetNavigationThrottleDecisionCallback(
    NavigationThrottleDecisionCallback callback) {
  DecisionCallback() = std::move(callback);
}

NavigationThrottleRegistryImpl::NavigationThrottleRegistryImpl(
    NavigationHandle* navigation_handle,
    Delegate* delegate)
    : navigation_handle_(navigation_handle), delegate_(delegate) {}

NavigationThrottleRegistryImpl::~NavigationThrottleRegistryImpl() = default;

void NavigationThrottleRegistryImpl::RegisterNavigationThrottles() {
  if (registered_) {
    return;
  }
  // Set before the client runs, so that a nested call made while it is adding throttles returns
  // above instead of adding a second set.
  registered_ = true;
  if (ContentBrowserClient* browser = GetContentClient()->browser()) {
    browser->CreateThrottlesForNavigation(*this);
  }
}

void NavigationThrottleRegistryImpl::ProcessNavigationEvent(Event event) {
  // A paused run still needs event_ and next_index_ to resume, and the lines below overwrite both.
  CHECK(!deferring_throttle_) << "a navigation step began while a throttle "
                                 "deferred the previous one";
  event_ = event;
  next_index_ = 0;
  ProcessInternal();
}

void NavigationThrottleRegistryImpl::ResumeProcessingNavigationEvent(
    NavigationThrottle* deferring_throttle) {
  // A late or repeated Resume stops here. Let through, it would run the remaining throttles while
  // another one is holding the navigation, or after the run has ended.
  if (!deferring_throttle_ || deferring_throttle != deferring_throttle_) {
    LOG(ERROR) << "NavigationThrottle::Resume - called by "
               << deferring_throttle->GetNameForLogging()
               << ", which is not deferring the navigation";
    return;
  }
  // Cleared before the run goes on: the next throttle may defer in its turn, and a delegate that
  // starts the next event from its notification would otherwise fail the CHECK in
  // ProcessNavigationEvent.
  deferring_throttle_ = nullptr;
  ProcessInternal();
}

void NavigationThrottleRegistryImpl::CancelDeferredNavigation(
    NavigationThrottle* deferring_throttle,
    NavigationThrottle::ThrottleCheckResult result) {
  if (!deferring_throttle_ || deferring_throttle != deferring_throttle_) {
    LOG(ERROR) << "NavigationThrottle::CancelDeferredNavigation - called by "
               << deferring_throttle->GetNameForLogging()
               << ", which is not deferring the navigation";
    return;
  }
  // Passed on as it is, a DEFER would tell the delegate that the navigation is paused when no
  // throttle is left to resume it.
  if (result.action() == NavigationThrottle::PROCEED ||
      result.action() == NavigationThrottle::DEFER) {
    LOG(ERROR) << "NavigationThrottle::CancelDeferredNavigation - "
               << deferring_throttle->GetNameForLogging()
               << " gave a result that does not end the navigation; "
                  "cancelling it";
    result = NavigationThrottle::CANCEL;
  }
  deferring_throttle_ = nullptr;
  next_index_ = 0;
  delegate_->OnNavigationEventProcessed(event_, std::move(result));
}

NavigationHandle& NavigationThrottleRegistryImpl::GetNavigationHandle() {
  return *navigation_handle_;
}

void NavigationThrottleRegistryImpl::AddThrottle(
    std::unique_ptr<NavigationThrottle> throttle) {
  CHECK(throttle) << "AddThrottle takes a throttle; use MaybeAddThrottle "
                     "for one that may be null";
  throttles_.push_back(std::move(throttle));
}

void NavigationThrottleRegistryImpl::MaybeAddThrottle(
    std::unique_ptr<NavigationThrottle> throttle) {
  if (throttle) {
    throttles_.push_back(std::move(throttle));
  }
}

// Compares the text of the names, one throttle after another, and also finds throttles that have
// already had their turn.
bool NavigationThrottleRegistryImpl::HasThrottle(std::string_view name) {
  for (const auto& throttle : throttles_) {
    if (name == throttle->GetNameForLogging()) {
      return true;
    }
  }
  return false;
}

void NavigationThrottleRegistryImpl::ProcessInternal() {
  // Indexes, not iterators: a throttle may add another one while it runs.
  while (next_index_ < throttles_.size()) {
    // Stays valid if the throttle adds another one and the vector reallocates, as only the owning
    // pointers move, not the throttles.
    NavigationThrottle* throttle = throttles_[next_index_].get();
    // Advanced before the check, so a deferral leaves the index on the next throttle. With three
    // throttles and the second one deferring, next_index_ is 2 and a resume asks the third.
    ++next_index_;
    delegate_->WillRunThrottleCheck();
    NavigationThrottle::ThrottleCheckResult result = RunCheck(throttle, event_);
    // Heard inside the check's bounds, so that a listener cannot start a
    // navigation from there.
    if (const NavigationThrottleDecisionCallback& callback =
            DecisionCallback()) {
      callback.Run(*navigation_handle_,
                   {CheckName(event_), throttle->GetNameForLogging(), result});
    }
    delegate_->DidRunThrottleCheck();
    if (result.action() == NavigationThrottle::PROCEED) {
      continue;
    }
    if (result.action() == NavigationThrottle::DEFER) {
      // Recorded only after the check has returned, so a Resume called from within the check is
      // refused. It is set before the delegate hears of the DEFER, so a resume from that
      // notification is accepted.
      deferring_throttle_ = throttle;
    } else {
      next_index_ = 0;
    }
    delegate_->OnNavigationEventProcessed(event_, std::move(result));
    return;
  }
  // An empty registry comes straight here too, so the delegate hears PROCEED before
  // ProcessNavigationEvent returns.
  next_index_ = 0;
  delegate_->OnNavigationEventProcessed(event_, NavigationThrottle::PROCEED);
}

}  // namespace content
