#include "zelk/test/internet_blocked_page_stand_in.h"

#include <memory>
#include <set>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/no_destructor.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "zelk/internet_blocked_url.h"

namespace zelk::test {

namespace {

constexpr char kDataPrefix[] = "loadTimeData.data = ";
constexpr char kConnectionStateFunction[] =
    "zelkInternetBlocked.onConnectionStateChanged";

std::set<InternetBlockedPageStandIn*>& live_stand_ins() {
  static base::NoDestructor<std::set<InternetBlockedPageStandIn*>> stand_ins;
  return *stand_ins;
}

bool IsState(const std::string& text) {
  return text == "idle" || text == "connecting" || text == "redirecting";
}

}  // namespace

// Takes the last assignment in the text and insists that ";\n" ends it. For "loadTimeData.data =
// {"a":1};\n" the prefix is 20 characters, the rest is 9 long and ";\n" is found at 7; 7 + 2
// equals 9, so the first 7 characters are parsed. Text after that ending, or a missing final
// newline, gives none.
std::optional<base::Value::Dict> ParseStringsJs(std::string_view strings_js) {
  const size_t start = strings_js.rfind(kDataPrefix);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view json = strings_js.substr(start + sizeof(kDataPrefix) - 1);
  const size_t end = json.rfind(";\n");
  if (end == std::string_view::npos || end + 2 != json.size()) {
    return std::nullopt;
  }
  return base::JSONReader::ReadDict(json.substr(0, end));
}

// static
void InternetBlockedPageStandIn::Register() {
  content::SetWebUIPageStandInFactory(
      kZelkInternetBlockedHost,
      base::BindRepeating([](content::WebUI* web_ui)
                              -> std::unique_ptr<content::WebUIPageStandIn> {
        return std::make_unique<InternetBlockedPageStandIn>(web_ui);
      }));
}

// static
void InternetBlockedPageStandIn::Unregister() {
  content::SetWebUIPageStandInFactory(kZelkInternetBlockedHost,
                                      content::WebUIPageStandInFactory());
}

// static
InternetBlockedPageStandIn* InternetBlockedPageStandIn::FromWebContents(
    content::WebContents* web_contents) {
  for (InternetBlockedPageStandIn* stand_in : live_stand_ins()) {
    if (stand_in->web_ui()->GetWebContents() == web_contents &&
        web_contents->GetWebUI() == stand_in->web_ui()) {
      return stand_in;
    }
  }
  return nullptr;
}

InternetBlockedPageStandIn::InternetBlockedPageStandIn(content::WebUI* web_ui)
    : content::WebUIPageStandIn(web_ui) {
  live_stand_ins().insert(this);
}

InternetBlockedPageStandIn::~InternetBlockedPageStandIn() {
  live_stand_ins().erase(this);
}

void InternetBlockedPageStandIn::PressConnect() {
  // The state is empty until the page has loaded, so an early press is ignored too. A press does
  // not change the state itself; that waits for the browser's report.
  if (state_ != "idle") {
    return;
  }
  base::Value::List args;
  args.Append(BlockedUrl());
  Send("zelkStartConnect", std::move(args));
}

void InternetBlockedPageStandIn::DidLoad() {
  const std::optional<content::WebUIResource> strings = Fetch("strings.js");
  if (!strings) {
    return;
  }
  load_time_data_ = ParseStringsJs(strings->data);
  if (!load_time_data_) {
    return;
  }
  const std::string* initial =
      load_time_data_->FindString("connectButtonInitialState");
  // A missing or unknown initial state counts as "idle". An initial "redirecting" sends the
  // redirect message during the load.
  SetState(initial && IsState(*initial) ? *initial : "idle");
}

void InternetBlockedPageStandIn::OnJavascriptFunctionCalled(
    std::string_view function_name,
    const base::Value::List& args) {
  if (function_name != kConnectionStateFunction || args.empty() ||
      !args[0].is_string()) {
    return;
  }
  // Recorded before the check below, so tests can also see texts that leave the state unchanged.
  states_heard_.push_back(args[0].GetString());
  // The page ignores texts that are not one of its states.
  if (IsState(args[0].GetString())) {
    SetState(args[0].GetString());
  }
}

void InternetBlockedPageStandIn::SetState(const std::string& state) {
  state_ = state;
  if (state_ != "redirecting" || redirect_sent_) {
    return;
  }
  // Set before sending and never cleared, so "redirecting", "idle", "redirecting" sends one
  // message.
  redirect_sent_ = true;
  base::Value::List args;
  args.Append(BlockedUrl());
  Send("zelkRedirectToOrigin", std::move(args));
}

std::string InternetBlockedPageStandIn::BlockedUrl() const {
  const std::string* url =
      load_time_data_ ? load_time_data_->FindString("blockedUrl") : nullptr;
  return url ? *url : std::string();
}

}  // namespace zelk::test
