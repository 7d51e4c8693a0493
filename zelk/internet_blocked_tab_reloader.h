// The per-tab memory of the secure-access gate: whether the tab is blocked,
// which URL was blocked, whether the tab still has to be sent to the blocked
// page, and the identity-provider hosts the tab met during an allowed sign-in.
// Attached to a tab (as its user data) by the first block or recorded host.
// Once per profile it follows the configuration keys "connected",
// "userIsConnecting" and "userIsAuthenticating": when the user is connected,
// every blocked tab of the profile goes to the blocked page (at once, or when
// it is next shown), which takes the tab back to the blocked URL. UI thread
// only.
#ifndef ZELK_INTERNET_BLOCKED_TAB_RELOADER_H_
#define ZELK_INTERNET_BLOCKED_TAB_RELOADER_H_

#include <set>
#include <string>

#include "base/values.h"
#include "content/public/browser/visibility.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "url/gurl.h"

class Profile;

namespace content {
class NavigationHandle;
class WebContents;
}  // namespace content

namespace zelk {

class InternetBlockedTabReloader
    : public content::WebContentsObserver,
      public content::WebContentsUserData<InternetBlockedTabReloader> {
 public:
  InternetBlockedTabReloader(const InternetBlockedTabReloader&) = delete;
  InternetBlockedTabReloader& operator=(const InternetBlockedTabReloader&) =
      delete;
  ~InternetBlockedTabReloader() override;

  // The throttle's calls. The first two attach a reloader when the tab has
  // none; the sign-in flow test only looks one up.
  static void mark_tab_blocked(content::WebContents* web_contents,
                               const GURL& start_url);
  static void add_auth_flow_idp_host(content::WebContents* web_contents,
                                     const std::string& idp_host);
  static bool does_handle_match_active_auth_flow(
      content::NavigationHandle* navigation_handle);

  // Loads the blocked page for `blocked_url` (or, without one, the tab's
  // current page) in the tab.
  void navigate_to_blocked_page();

  // True when `url` is a web URL whose host, or whose host's registrable
  // domain, is one of `reloader`'s identity-provider hosts.
  static bool url_matches_auth_flow_host(
      const GURL& url,
      const InternetBlockedTabReloader& reloader);

  bool is_blocked() const { return is_blocked_; }
  bool reload_pending() const { return reload_pending_; }
  const GURL& blocked_url() const { return blocked_url_; }
  const std::set<std::string>& auth_flow_idp_hosts() const {
    return auth_flow_idp_hosts_;
  }

  // Whether `profile` follows the configuration keys; for tests and the shell.
  static bool IsProfileSubscribedForTesting(const Profile* profile);

  // content::WebContentsObserver:
  void DidFinishNavigation(
      content::NavigationHandle* navigation_handle) override;
  void OnVisibilityChanged(content::Visibility visibility) override;

 private:
  friend class content::WebContentsUserData<InternetBlockedTabReloader>;

  explicit InternetBlockedTabReloader(content::WebContents* web_contents);

  // The subscription callbacks, bound to the profile they follow.
  static void on_connected_changed(Profile* profile,
                                   const base::Value* old_value,
                                   const base::Value* new_value);
  static void on_connecting_state_changed(Profile* profile);

  // The tab's profile, or null.
  Profile* GetProfile() const;

  bool is_blocked_ = false;
  bool reload_pending_ = false;
  GURL blocked_url_;
  std::set<std::string> auth_flow_idp_hosts_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace zelk

#endif  // ZELK_INTERNET_BLOCKED_TAB_RELOADER_H_
