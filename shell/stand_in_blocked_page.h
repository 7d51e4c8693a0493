// The stand-in of the blocked page's script (chrome://zelk-internet-blocked/):
// the shell has no renderer, so this object plays the page's script with the
// same contract as the product's page script. As its document commits it
// fetches what the page's data source serves, as a renderer would: the
// document, then every script and stylesheet the markup names, strings.js
// among them. At load it reads the load-time values the page's script reads;
// a file that is not served, or not served as its kind, a strings.js without
// the platform's load-time-data script, or a value the page would stop on or
// show empty makes the load fail ("load_failed", with the reason, and an
// ERROR in the log) instead of an empty page. It follows
// "zelkInternetBlocked.onConnectionStateChanged"; once its state is
// "redirecting" it sends "zelkRedirectToOrigin" [blockedUrl], once per page;
// its connect button sends "zelkStartConnect" [blockedUrl] while the state is
// "idle". Not product code. UI thread only.
#ifndef SHELL_STAND_IN_BLOCKED_PAGE_H_
#define SHELL_STAND_IN_BLOCKED_PAGE_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "base/values.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "content/public/browser/web_ui_url_loader_factory.h"

class GURL;

namespace zelk::shell {

// What the browser serves at a URL, or none.
using PageFetcher =
    base::RepeatingCallback<std::optional<content::WebUIResource>(
        const GURL& url)>;

// Loads the blocked page at `page_url` from what `fetch` serves, as a renderer
// would, and reads the load-time values its script reads. Returns why the page
// would not load or would show nothing; empty text when it loads, with
// `load_time_data` set.
std::string LoadServedBlockedPage(const GURL& page_url,
                                  const PageFetcher& fetch,
                                  base::Value::Dict* load_time_data);

class StandInBlockedPage : public content::WebUIPageStandIn {
 public:
  // Told what the page does: "loaded" (or "load_failed", with "error"),
  // "state_changed", "sent" (with the message), "ignored_state", and "closed"
  // from the destructor.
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
  // What the page's files gave as they were fetched: the load-time values, or
  // why the page cannot load.
  base::Value::Dict load_time_data_;
  std::string load_error_;
  bool loaded_ = false;
  std::string blocked_url_;
  std::string state_ = "idle";
  bool redirect_requested_ = false;
};

}  // namespace zelk::shell

#endif  // SHELL_STAND_IN_BLOCKED_PAGE_H_
