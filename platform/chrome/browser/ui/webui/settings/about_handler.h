// Mirrors the platform's settings::AboutHandler: the message handler of the
// settings page's About section. Its platform messages in their simplest form:
// "aboutPageReady" (the page may be called from now on), "refreshUpdateStatus"
// (the stand-in has no updater of its own: the page hears
// "update-status-changed" with the status "disabled"), "openFeedbackDialog"
// (the stand-in has no feedback dialog: nothing opens) and "openHelpPage"
// (the help page of the settings entry point in a window of the profile).
// The product adds "collectLogs", "validateDevToolsPassword" and
// "installZelkUpdate", and the event "zelk-update-status-changed".
// Left out: the version updater, the obsolete-system and end-of-life notices,
// the promotion of the system-wide updater and the relaunch. UI thread only.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "components/prefs/pref_change_registrar.h"
#include "content/public/browser/web_ui_message_handler.h"

namespace base {
class FilePath;
}  // namespace base

class Profile;

namespace settings {

class AboutHandler : public content::WebUIMessageHandler {
 public:
  explicit AboutHandler(Profile* profile);
  AboutHandler(const AboutHandler&) = delete;
  AboutHandler& operator=(const AboutHandler&) = delete;
  ~AboutHandler() override;

  // content::WebUIMessageHandler:
  void RegisterMessages() override;
  void OnJavascriptAllowed() override;
  void OnJavascriptDisallowed() override;

 private:
  void HandlePageReady(const base::Value::List& args);
  void HandleRefreshUpdateStatus(const base::Value::List& args);
  void HandleOpenFeedbackDialog(const base::Value::List& args);
  void HandleCollectLogs(const base::Value::List& args);
  void HandleOpenHelpPage(const base::Value::List& args);
  void HandleValidateDevToolsPassword(const base::Value::List& args);
  void HandleInstallZelkUpdate(const base::Value::List& args);

  // The support archive is written: `archive_path` is empty when none was.
  void OnCollectLogsComplete(const base::Value& callback_id,
                             const base::FilePath& archive_path);
  // Tells the page "zelk-update-status-changed" with the pending update.
  void OnUpdateAvailablePrefChanged();

  const raw_ptr<Profile> profile_;
  // Follows "zelk.update_available" while the page's script is allowed.
  PrefChangeRegistrar update_pref_registrar_;
  base::WeakPtrFactory<AboutHandler> weak_ptr_factory_{this};
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_
