/*
 * Records what happens to the navigations of one tab and prints it as events. The start of a
 * primary main frame navigation opens an empty list under its navigation id, each throttle
 * decision is copied into the list with that id, and the end moves the list into the final record
 * and erases the entry. The record goes two ways: a copy into finished_ for a later
 * TakeFinished(), the original to the session's output. Events get their tab index from Fields(),
 * which asks the session at that moment.
 */
#include "shell/session_tab.h"

#include <utility>

#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_throttle_decision.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_session.h"
#include "shell/shell_output.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

const char* ActionName(content::NavigationThrottle::ThrottleAction action) {
  switch (action) {
    case content::NavigationThrottle::PROCEED:
      return "proceed";
    case content::NavigationThrottle::DEFER:
      return "defer";
    case content::NavigationThrottle::CANCEL:
      return "cancel";
    case content::NavigationThrottle::CANCEL_AND_IGNORE:
      return "cancel_and_ignore";
    case content::NavigationThrottle::BLOCK_REQUEST:
      return "block_request";
  }
  // There is no default case, so a compiler that checks enum switches can point out a new
  // enumerator; a value outside the list gets this name.
  return "unknown";
}

}  // namespace

const char* VisibilityName(content::Visibility visibility) {
  switch (visibility) {
    case content::Visibility::HIDDEN:
      return "hidden";
    case content::Visibility::OCCLUDED:
      return "occluded";
    case content::Visibility::VISIBLE:
      return "visible";
  }
  return "unknown";
}

SessionTab::SessionTab(BrowserSession* session, content::WebContents* contents)
    : session_(session), contents_(contents) {
  Observe(contents_);
}

SessionTab::~SessionTab() {
  // Stops the observer callbacks while the members they use still exist.
  Observe(nullptr);
}

void SessionTab::DidStartNavigation(content::NavigationHandle* handle) {
  // Subframe and other non-primary navigations get no entry, which is how DidFinishNavigation and
  // OnThrottleDecision recognize them later.
  if (!handle->IsInPrimaryMainFrame()) {
    return;
  }
  decisions_[handle->GetNavigationId()] = base::Value::List();
}

void SessionTab::DidFinishNavigation(content::NavigationHandle* handle) {
  auto it = decisions_.find(handle->GetNavigationId());
  if (it == decisions_.end()) {
    return;
  }
  const bool same_document = handle->IsSameDocument();

  base::Value::Dict fields = Fields();
  fields.Set("url", handle->GetURL().spec());
  fields.Set("transition", ui::PageTransitionGetCoreTransitionString(
                               handle->GetPageTransition()));
  fields.Set("committed", handle->HasCommitted());
  fields.Set("same_document", same_document);
  fields.Set("error_page", handle->IsErrorPage());
  fields.Set("net_error", static_cast<int>(handle->GetNetErrorCode()));
  // The list is moved out before the erase, since the erase invalidates the iterator.
  fields.Set("decisions", std::move(it->second));
  decisions_.erase(it);
  finished_.Append(fields.Clone());
  session_->output().PrintEvent("navigation_finished", std::move(fields));
}

void SessionTab::OnVisibilityChanged(content::Visibility visibility) {
  base::Value::Dict fields = Fields();
  fields.Set("visibility", VisibilityName(visibility));
  session_->output().PrintEvent("tab_visibility", std::move(fields));
}

void SessionTab::OnThrottleDecision(
    content::NavigationHandle& handle,
    const content::NavigationThrottleDecision& decision) {
  base::Value::Dict fields;
  fields.Set("check", decision.check);
  fields.Set("throttle", decision.throttle_name);
  fields.Set("url", handle.GetURL().spec());
  fields.Set("action", ActionName(decision.result.action()));
  fields.Set("net_error", static_cast<int>(decision.result.net_error_code()));
  auto it = decisions_.find(handle.GetNavigationId());
  // The event below is printed even for a navigation without an entry, such as a subframe's. The
  // stored copy is made before the tab index is merged in, because the navigation's own record
  // already carries the index.
  if (it != decisions_.end()) {
    it->second.Append(fields.Clone());
  }
  fields.Merge(Fields());
  session_->output().PrintEvent("throttle_decision", std::move(fields));
}

base::Value::Dict SessionTab::Fields() const {
  base::Value::Dict fields;
  fields.Set("tab", session_->IndexOf(contents_.get()));
  return fields;
}

}  // namespace zelk::shell
