#include "shell/stand_in_blocked_page.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"

namespace zelk::shell {
namespace {

constexpr char kConnectionStateFunction[] =
    "zelkInternetBlocked.onConnectionStateChanged";
constexpr char kDataPrefix[] = "loadTimeData.data = ";

bool IsKnownState(std::string_view state) {
  return state == "idle" || state == "connecting" || state == "redirecting";
}

// The load-time values as strings.js hands them to the page: the JSON after
// the last "loadTimeData.data = ".
std::optional<base::Value::Dict> ReadLoadTimeData(std::string_view script) {
  const size_t at = script.rfind(kDataPrefix);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view json = script.substr(at + sizeof(kDataPrefix) - 1);
  while (!json.empty() &&
         (json.back() == '\n' || json.back() == ';' || json.back() == ' ')) {
    json.remove_suffix(1);
  }
  return base::JSONReader::ReadDict(json);
}

}  // namespace

StandInBlockedPage::StandInBlockedPage(content::WebUI* web_ui,
                                       ReportCallback report)
    : content::WebUIPageStandIn(web_ui), report_(std::move(report)) {
  // The page's files are read as its document commits: a later page of this
  // host replaces the data source, possibly before this page has loaded.
  if (std::optional<content::WebUIResource> strings = Fetch("strings.js")) {
    strings_js_ = std::move(strings->data);
  }
}

StandInBlockedPage::~StandInBlockedPage() {
  report_.Run(this, "closed", base::Value::Dict());
}

// static
content::WebUIPageStandInFactory StandInBlockedPage::MakeFactory(
    ReportCallback report) {
  return base::BindRepeating(
      [](const ReportCallback& report, content::WebUI* web_ui)
          -> std::unique_ptr<content::WebUIPageStandIn> {
        return std::make_unique<StandInBlockedPage>(web_ui, report);
      },
      std::move(report));
}

void StandInBlockedPage::DidLoad() {
  std::optional<base::Value::Dict> data = ReadLoadTimeData(strings_js_);
  if (!data) {
    // The real page would stop at its first loadTimeData read.
    LOG(ERROR) << "StandInBlockedPage - the page has no load-time data";
    report_.Run(this, "load_failed", base::Value::Dict());
    return;
  }
  const std::string* blocked_url = data->FindString("blockedUrl");
  blocked_url_ = blocked_url ? *blocked_url : std::string();
  const std::string* initial = data->FindString("connectButtonInitialState");
  loaded_ = true;
  base::Value::Dict details;
  details.Set("blocked_url", blocked_url_);
  details.Set("initial_state", initial ? *initial : std::string());
  report_.Run(this, "loaded", std::move(details));
  // As the page script: an unknown initial state starts idle.
  ApplyState(initial && IsKnownState(*initial) ? *initial : "idle");
}

void StandInBlockedPage::OnJavascriptFunctionCalled(
    std::string_view function_name,
    const base::Value::List& args) {
  if (function_name != kConnectionStateFunction || !loaded_) {
    return;
  }
  const std::string* state =
      !args.empty() && args[0].is_string() ? &args[0].GetString() : nullptr;
  if (!state || !IsKnownState(*state)) {
    base::Value::Dict details;
    details.Set("args", args.Clone());
    report_.Run(this, "ignored_state", std::move(details));
    return;
  }
  ApplyState(*state);
}

bool StandInBlockedPage::Connect() {
  if (!loaded_ || state_ != "idle") {
    return false;
  }
  SendMessage("zelkStartConnect");
  return true;
}

void StandInBlockedPage::ApplyState(const std::string& state) {
  state_ = state;
  base::Value::Dict details;
  details.Set("state", state_);
  report_.Run(this, "state_changed", std::move(details));
  if (state_ == "redirecting" && !redirect_requested_) {
    redirect_requested_ = true;
    SendMessage("zelkRedirectToOrigin");
  }
}

void StandInBlockedPage::SendMessage(const char* message) {
  base::Value::List args;
  args.Append(blocked_url_);
  base::Value::Dict details;
  details.Set("message", message);
  details.Set("args", args.Clone());
  report_.Run(this, "sent", std::move(details));
  Send(message, std::move(args));
}

}  // namespace zelk::shell
