// The stand-in of the blocked page's script (chrome://zelk-internet-blocked/):
// the shell has no renderer, so this object plays the page's script with the
// same contract as the product's page script. At load it reads the page's
// load-time values ("blockedUrl", "connectButtonInitialState") from the page's
// strings.js; it follows "zelkInternetBlocked.onConnectionStateChanged"; once
// its state is "redirecting" it sends "zelkRedirectToOrigin" [blockedUrl],
// once per page; its connect button sends "zelkStartConnect" [blockedUrl]
// while the state is "idle". Not product code. UI thread only.
#ifndef SHELL_STAND_IN_BLOCKED_PAGE_H_
#define SHELL_STAND_IN_BLOCKED_PAGE_H_

#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/values.h"
#include "content/public/browser/web_ui_page_stand_in.h"

namespace zelk::shell {

class StandInBlockedPage : public content::WebUIPageStandIn {
 public:
  // Told what the page does: "loaded" (or "load_failed"), "state_changed",
  // "sent" (with the message), "ignored_state", and "closed" from the
  // destructor.
  using ReportCallback =
      base::RepeatingCallback<void(StandInBlockedPage* page,
                                   const std::string& what,
                                   base::Value::Dict details)>;

  StandInBlockedPage(content::WebUI* web_ui, ReportCallback report);
  ~StandInBlockedPage() override;

  // The factory of the blocked page's host for content::SetWebUIPageStandInFactory.
  static content::WebUIPageStandInFactory MakeFactory(ReportCallback report);

  // Presses the connect button; false when it is disabled (not idle) or the
  // page has not loaded.
  bool Connect();

  bool loaded() const { return loaded_; }
  const std::string& blocked_url() const { return blocked_url_; }
  const std::string& state() const { return state_; }
  bool redirect_requested() const { return redirect_requested_; }

  // content::WebUIPageStandIn:
  void DidLoad() override;
  void OnJavascriptFunctionCalled(std::string_view function_name,
                                  const base::Value::List& args) override;

 private:
  void ApplyState(const std::string& state);
  void SendMessage(const char* message);

  const ReportCallback report_;
  std::string strings_js_;
  bool loaded_ = false;
  std::string blocked_url_;
  std::string state_ = "idle";
  bool redirect_requested_ = false;
};

}  // namespace zelk::shell

#endif  // SHELL_STAND_IN_BLOCKED_PAGE_H_
