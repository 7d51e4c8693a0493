// Mirrors the platform's settings::AboutHandler: the message handler of the
// settings page's About section. Its platform messages in their simplest form:
// "aboutPageReady" (the page may be called from now on), "refreshUpdateStatus"
// (the stand-in has no updater of its own: the page hears
// "update-status-changed" with the status "disabled"), "openFeedbackDialog"
// (the stand-in has no feedback dialog: nothing opens) and "openHelpPage"
// (the help page of the settings entry point in a window of the profile).
// Left out: the version updater, the obsolete-system and end-of-life notices,
// the promotion of the system-wide updater and the relaunch. UI thread only.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_

#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui_message_handler.h"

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
  void HandleOpenHelpPage(const base::Value::List& args);
  void HandleValidateDevToolsPassword(const base::Value::List& args);

  const raw_ptr<Profile> profile_;
};

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_ABOUT_HANDLER_H_
