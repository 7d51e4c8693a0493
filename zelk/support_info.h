// The support sub-page of the settings page ("chrome://settings/support"): the
// user's connection and account details as seven texts, built from the
// last-used profile's extension data, put into the settings page's load-time
// data when the page is created, answered to the page's "getZelkSupportInfo"
// and sent again as "zelk-support-info-changed" whenever a key behind them
// changes. UI thread only; nothing here logs.
#ifndef ZELK_SUPPORT_INFO_H_
#define ZELK_SUPPORT_INFO_H_

#include <vector>

#include "base/callback_list.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui_message_handler.h"

class Profile;

namespace content {
class WebUIDataSource;
}

namespace zelk {

// Always the seven texts "userIdentity", "accountName", "connectivityStatus",
// "connectedPop", "lastLogin", "lastActive" and "lastSync"; an empty one is
// "---", and "connectivityStatus" is "Connected", "Disconnected" or "Unknown".
base::Value::Dict BuildSupportInfo();

// Adds "supportPageTitle" and the seven values (as "zelkUserIdentity", ...) to
// the settings page's load-time data.
void AddSupportLocalizedStrings(content::WebUIDataSource* html_source);

class SupportInfoHandler : public content::WebUIMessageHandler {
 public:
  explicit SupportInfoHandler(Profile* profile);
  SupportInfoHandler(const SupportInfoHandler&) = delete;
  SupportInfoHandler& operator=(const SupportInfoHandler&) = delete;
  ~SupportInfoHandler() override;

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override {}
  void OnJavascriptDisallowed() override;

  size_t subscription_count_for_testing() const {
    return subscriptions_.size();
  }

 private:
  void HandleGetZelkSupportInfo(const base::Value::List& args);
  void OnSupportInfoChanged(const base::Value* old_value,
                            const base::Value* new_value);
  // Destroys the subscriptions, the last made first.
  void ClearSubscriptions();

  const raw_ptr<Profile> profile_;
  std::vector<base::CallbackListSubscription> subscriptions_;
  base::WeakPtrFactory<SupportInfoHandler> weak_ptr_factory_{this};
};

}  // namespace zelk

#endif  // ZELK_SUPPORT_INFO_H_
