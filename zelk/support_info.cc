/*
 * Turns the last-used profile's extension data into seven display texts and keeps an open settings
 * page up to date with them. BuildSupportInfo reads the values anew at each call, so the load-time
 * data, the answer to the page and the change events come from the same code and no copy is kept
 * here. The handler subscribes in its own profile's Config at the page's first valid request and
 * drops the subscriptions when the page's script goes away or the handler is destroyed.
 */
#include "zelk/support_info.h"

#include <optional>
#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/profiles/profile.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace zelk {
namespace {

constexpr char kEmptyValue[] = "---";

// The keys whose changes send the page a fresh dictionary, in the order the
// handler subscribes to them.
constexpr const char* kFollowedKeys[] = {
    "connected", "username", "loginDetails", "accountName", "proxyDataPopName"};

// Each dictionary entry and the load-time key that carries it.
constexpr struct {
  const char* info_key;
  const char* load_time_key;
} kLoadTimeKeys[] = {
    {"userIdentity", "zelkUserIdentity"},
    {"accountName", "zelkAccountName"},
    {"connectivityStatus", "zelkConnectivityStatus"},
    {"connectedPop", "zelkConnectedPop"},
    {"lastLogin", "zelkLastLogin"},
    {"lastActive", "zelkLastActive"},
    {"lastSync", "zelkLastSync"},
};

// The text of the last-used profile's `key`; empty when it is missing or of
// another type.
std::string ReadText(const char* key) {
  const std::optional<base::Value> value =
      ConfigurationManager::get_extension_value(key);
  return value && value->is_string() ? value->GetString() : std::string();
}

// FindString gives null for a missing member and for one that is not a text, so both end up empty.
std::string TextMember(const base::Value::Dict& dict, const char* key) {
  const std::string* text = dict.FindString(key);
  return text ? *text : std::string();
}

// Only a text of length zero is replaced; " 10:00 " passes with its spaces.
std::string OrEmptyValue(const std::string& text) {
  return text.empty() ? std::string(kEmptyValue) : text;
}

}  // namespace

base::Value::Dict BuildSupportInfo() {
  std::string status = "Unknown";
  bool connected = false;
  const std::optional<base::Value> connected_value =
      ConfigurationManager::get_extension_value("connected");
  // Anything but a boolean, such as the text "true" or the number 1, leaves the status "Unknown",
  // and the user then counts as not connected in the choices below.
  if (connected_value && connected_value->is_bool()) {
    connected = connected_value->GetBool();
    status = connected ? "Connected" : "Disconnected";
  }

  const std::string user_name = ReadText("username");

  std::string email;
  std::string last_login;
  std::string last_active;
  std::string last_sync;
  const std::optional<base::Value> login_details =
      ConfigurationManager::get_extension_value("loginDetails");
  if (login_details && login_details->is_dict()) {
    const base::Value::Dict& details = login_details->GetDict();
    email = TextMember(details, "email");
    last_login = TextMember(details, "lastLogin");
    last_active = TextMember(details, "lastActive");
    last_sync = TextMember(details, "lastSync");
  }

  // Connected, the account's e-mail names the user best; otherwise the name
  // the user typed.
  const std::string& preferred = connected ? email : user_name;
  const std::string& fallback = connected ? user_name : email;
  // Connected with an empty e-mail and the user name "ann" gives "ann". With both empty the result
  // is empty and becomes "---" below.
  const std::string identity = preferred.empty() ? fallback : preferred;

  const std::string account = ReadText("accountName");
  // The point of presence means something only while connected.
  const std::string pop = connected ? ReadText("proxyDataPopName") : "";

  base::Value::Dict info;
  info.Set("userIdentity", OrEmptyValue(identity));
  info.Set("accountName", OrEmptyValue(account));
  info.Set("connectivityStatus", status);
  info.Set("connectedPop", OrEmptyValue(pop));
  info.Set("lastLogin", OrEmptyValue(last_login));
  info.Set("lastActive", OrEmptyValue(last_active));
  info.Set("lastSync", OrEmptyValue(last_sync));
  return info;
}

void AddSupportLocalizedStrings(content::WebUIDataSource* html_source) {
  html_source->AddString("supportPageTitle", "Support");
  // A snapshot taken at this call; later changes reach the page through the handler's events.
  const base::Value::Dict info = BuildSupportInfo();
  for (const auto& [info_key, load_time_key] : kLoadTimeKeys) {
    if (const std::string* text = info.FindString(info_key)) {
      html_source->AddString(load_time_key, *text);
    }
  }
}

SupportInfoHandler::SupportInfoHandler(Profile* profile) : profile_(profile) {}

SupportInfoHandler::~SupportInfoHandler() {
  // Goes first, so that no change callback can reach the handler while its subscriptions are being
  // taken down.
  weak_ptr_factory_.InvalidateWeakPtrs();
  ClearSubscriptions();
}

void SupportInfoHandler::RegisterMessages() {
  // Unretained holds because the web UI owns both the handler and the registered callbacks.
  web_ui()->RegisterMessageCallback(
      "getZelkSupportInfo",
      base::BindRepeating(&SupportInfoHandler::HandleGetZelkSupportInfo,
                          base::Unretained(this)));
}

void SupportInfoHandler::OnJavascriptDisallowed() {
  // The factory stays usable after this: a later request takes new weak pointers from it and
  // subscribes again.
  weak_ptr_factory_.InvalidateWeakPtrs();
  ClearSubscriptions();
}

void SupportInfoHandler::HandleGetZelkSupportInfo(
    const base::Value::List& args) {
  // The page sends its callback identifier alone; anything else is no request
  // of our page, and answering it would hand the data to an unknown callback.
  if (args.size() != 1 || !args[0].is_string()) {
    LOG(WARNING) << "zelk::SupportInfoHandler::HandleGetZelkSupportInfo - "
                    "Refused \"getZelkSupportInfo\": it takes one callback "
                    "identifier as text, got "
                 << args.size() << " argument(s)";
    return;
  }
  // Must come before the answer and any event, since the platform insists on allowed JavaScript
  // for both.
  AllowJavascript();

  // Further requests find the list filled and add nothing, so a change is not sent twice. Without
  // a Config the list stays empty, the page is still answered below and its next request tries
  // again.
  if (subscriptions_.empty()) {
    if (Config* config = ConfigurationManager::get_config(profile_)) {
      const Config::KeySubscriber callback =
          base::BindRepeating(&SupportInfoHandler::OnSupportInfoChanged,
                              weak_ptr_factory_.GetWeakPtr());
      for (const char* key : kFollowedKeys) {
        subscriptions_.push_back(config->subscribe_to_key(key, callback));
      }
    }
  }

  ResolveJavascriptCallback(args[0], base::Value(BuildSupportInfo()));
}

void SupportInfoHandler::OnSupportInfoChanged(
    const base::Value* /*old_value*/,
    const base::Value* /*new_value*/) {
  // Sends the whole dictionary because one key can change several texts: "connected" affects the
  // status, the identity and the point of presence.
  FireWebUIListener("zelk-support-info-changed", BuildSupportInfo());
}

void SupportInfoHandler::ClearSubscriptions() {
  // Removes from the back because a vector's clear() does not promise an order of destruction.
  while (!subscriptions_.empty()) {
    subscriptions_.pop_back();
  }
}

}  // namespace zelk
