// Plays the blocked page's script (zelk/resources/internet_blocked/page/
// internet_blocked.js) where no renderer runs it: at load it reads its
// load-time values from "strings.js", follows the connection state through
// "zelkInternetBlocked.onConnectionStateChanged", sends "zelkStartConnect"
// when the connect button is pressed in the idle state, and sends
// "zelkRedirectToOrigin" with its blocked URL the first time the state is
// "redirecting", as the page does.
#ifndef ZELK_TEST_INTERNET_BLOCKED_PAGE_STAND_IN_H_
#define ZELK_TEST_INTERNET_BLOCKED_PAGE_STAND_IN_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "content/public/browser/web_ui_page_stand_in.h"

namespace content {
class WebContents;
class WebUI;
}  // namespace content

namespace zelk::test {

class InternetBlockedPageStandIn : public content::WebUIPageStandIn {
 public:
  // Every blocked page gets a stand-in from now on (process-wide).
  static void Register();
  static void Unregister();
  // The stand-in of the blocked page `web_contents` shows, or null.
  static InternetBlockedPageStandIn* FromWebContents(
      content::WebContents* web_contents);

  explicit InternetBlockedPageStandIn(content::WebUI* web_ui);
  ~InternetBlockedPageStandIn() override;

  // The user presses the connect button (only enabled in the idle state).
  void PressConnect();

  // The load-time values read at load; none before, or when strings.js was
  // missing or not in its format.
  const std::optional<base::Value::Dict>& load_time_data() const {
    return load_time_data_;
  }
  const std::string& state() const { return state_; }
  // Every state the browser told the page, in order.
  const std::vector<std::string>& states_heard() const { return states_heard_; }
  bool redirect_sent() const { return redirect_sent_; }

  // content::WebUIPageStandIn:
  void DidLoad() override;
  void OnJavascriptFunctionCalled(std::string_view function_name,
                                  const base::Value::List& args) override;

 private:
  void SetState(const std::string& state);
  std::string BlockedUrl() const;

  std::optional<base::Value::Dict> load_time_data_;
  std::string state_;
  std::vector<std::string> states_heard_;
  bool redirect_sent_ = false;
};

// The load-time values of a "strings.js" text ("...loadTimeData.data =
// {...};"), or none when it is not in that form.
std::optional<base::Value::Dict> ParseStringsJs(std::string_view strings_js);

}  // namespace zelk::test

#endif  // ZELK_TEST_INTERNET_BLOCKED_PAGE_STAND_IN_H_
