// The blocked page "chrome://zelk-internet-blocked/": the page a tab shows in
// place of a navigation that was blocked because the user is not connected to
// the secure-access service. Its controller builds the data source
// "zelk-internet-blocked" (files and load-time values), handles the page's
// messages "zelkStartConnect" (asks the built-in extension to connect) and
// "zelkRedirectToOrigin" (takes the tab back to the blocked URL), and keeps
// every open blocked page of a profile told of the connection state through
// the page function "zelkInternetBlocked.onConnectionStateChanged". UI thread
// only.
#ifndef ZELK_INTERNET_BLOCKED_WEBUI_H_
#define ZELK_INTERNET_BLOCKED_WEBUI_H_

#include <memory>
#include <string>

#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/webui_config.h"

class GURL;
class Profile;

namespace content {
class WebUI;
}

namespace zelk {

class Config;

class InternetBlockedUI : public content::WebUIController {
 public:
  InternetBlockedUI(content::WebUI* web_ui, const GURL& url);
  InternetBlockedUI(const InternetBlockedUI&) = delete;
  InternetBlockedUI& operator=(const InternetBlockedUI&) = delete;
  ~InternetBlockedUI() override;

  // "redirecting" once connected, "connecting" while a connection is being
  // made, else "idle".
  static std::string connect_button_state(const Config& config);

  // The page's messages.
  void handle_start_connect(const base::Value::List& args);
  void handle_redirect_to_origin(const base::Value::List& args);

  Profile* profile() const { return profile_; }

  // Whether `profile`'s blocked pages follow the configuration keys; for tests
  // and the shell.
  static bool IsProfileSubscribedForTesting(const Profile* profile);

 private:
  // The subscription callback of "connected" and "userIsConnecting", bound to
  // the profile whose key changed; the values are not looked at.
  static void on_connection_state_changed(Profile* profile,
                                          const base::Value* old_value,
                                          const base::Value* new_value);

  raw_ptr<Profile> profile_;
};

// chrome://zelk-internet-blocked, enabled for every profile.
class InternetBlockedUIConfig
    : public content::DefaultWebUIConfig<InternetBlockedUI> {
 public:
  InternetBlockedUIConfig();
};

}  // namespace zelk

#endif  // ZELK_INTERNET_BLOCKED_WEBUI_H_
