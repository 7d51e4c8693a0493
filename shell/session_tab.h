// One tab of a zelk_browser session: its contents (a tab of a browser
// window), and what its navigations
// do, printed as events as they happen (each throttle's decision, each
// navigation's end, each change of visibility). UI thread only.
#ifndef SHELL_SESSION_TAB_H_
#define SHELL_SESSION_TAB_H_

#include <cstdint>
#include <map>
#include <memory>

#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {
class NavigationHandle;
struct NavigationThrottleDecision;
class WebContents;
}  // namespace content

namespace zelk::shell {

class BrowserSession;

// The name the output gives a visibility ("hidden", "visible").
const char* VisibilityName(content::Visibility visibility);

class SessionTab : public content::WebContentsObserver {
 public:
  // `session` owns this tab; a browser window's tab strip owns `contents`,
  // which outlives it.
  SessionTab(BrowserSession* session, content::WebContents* contents);
  SessionTab(const SessionTab&) = delete;
  SessionTab& operator=(const SessionTab&) = delete;
  ~SessionTab() override;

  content::WebContents* contents() const { return contents_; }

  // What the navigations that ended since the last call did, in order.
  base::Value::List TakeFinished() { return std::move(finished_); }

  // A throttle's answer to one check of a navigation of this tab.
  void OnThrottleDecision(content::NavigationHandle& handle,
                          const content::NavigationThrottleDecision& decision);

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override;
  void DidFinishNavigation(content::NavigationHandle* handle) override;
  void OnVisibilityChanged(content::Visibility visibility) override;

 private:
  base::Value::Dict Fields() const;

  const raw_ptr<BrowserSession> session_;
  const raw_ptr<content::WebContents> contents_;
  // The decisions of each primary main frame navigation under way, by id.
  std::map<int64_t, base::Value::List> decisions_;
  base::Value::List finished_;
};

}  // namespace zelk::shell

#endif  // SHELL_SESSION_TAB_H_
