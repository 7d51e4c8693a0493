#include "chrome/browser/ui/webui/settings/about_handler.h"

#include <string>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/ui/chrome_pages.h"
#include "content/public/browser/web_ui.h"
#include "zelk/about_devtools_password.h"

namespace settings {

AboutHandler::AboutHandler(Profile* profile) : profile_(profile) {}

AboutHandler::~AboutHandler() = default;

void AboutHandler::RegisterMessages() {
  web_ui()->RegisterMessageCallback(
      "aboutPageReady", base::BindRepeating(&AboutHandler::HandlePageReady,
                                            base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "refreshUpdateStatus",
      base::BindRepeating(&AboutHandler::HandleRefreshUpdateStatus,
                          base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "openFeedbackDialog",
      base::BindRepeating(&AboutHandler::HandleOpenFeedbackDialog,
                          base::Unretained(this)));
  // The product's "collectLogs" goes here, before "openHelpPage", once the
  // support archive can be made.
  web_ui()->RegisterMessageCallback(
      "openHelpPage", base::BindRepeating(&AboutHandler::HandleOpenHelpPage,
                                          base::Unretained(this)));
  // Zelk: the developer-tools password typed on the About section.
  web_ui()->RegisterMessageCallback(
      "validateDevToolsPassword",
      base::BindRepeating(&AboutHandler::HandleValidateDevToolsPassword,
                          base::Unretained(this)));
  // The product's "installZelkUpdate" goes here, right after
  // "validateDevToolsPassword", once the update preferences exist.
}

void AboutHandler::OnJavascriptAllowed() {
  // The product follows "zelk.update_available" from here, and sends the page
  // the current update state, once the update preferences exist.
}

void AboutHandler::OnJavascriptDisallowed() {
  // The product drops a collect-logs reply still on its way here (before the
  // platform's steps), and stops following "zelk.update_available" (after
  // them).
}

void AboutHandler::HandlePageReady(const base::Value::List& /*args*/) {
  AllowJavascript();
}

void AboutHandler::HandleRefreshUpdateStatus(
    const base::Value::List& /*args*/) {
  AllowJavascript();
  // The stand-in has no updater: the browser is not updated from here.
  base::Value::Dict status;
  status.Set("status", "disabled");
  status.Set("progress", 0);
  status.Set("message", "");
  FireWebUIListener("update-status-changed", status);
}

void AboutHandler::HandleOpenFeedbackDialog(const base::Value::List& /*args*/) {
  // The stand-in has no feedback dialog to open.
}

void AboutHandler::HandleOpenHelpPage(const base::Value::List& /*args*/) {
  chrome::ShowHelpForProfile(profile_, chrome::HELP_SOURCE_WEBUI);
}

void AboutHandler::HandleValidateDevToolsPassword(
    const base::Value::List& args) {
  // Zelk: a valid password unlocks developer tools for the page's profile;
  // the page's callback hears whether they were unlocked.
  if (args.size() != 2 || !args[0].is_string() || !args[1].is_string()) {
    LOG(WARNING) << "AboutHandler::HandleValidateDevToolsPassword() - Refused "
                    "\"validateDevToolsPassword\": it takes a callback "
                    "identifier and a password, both text, got "
                 << args.size() << " argument(s)";
    return;
  }
  const bool enabled =
      zelk::EnableDevToolsWithAboutPagePassword(profile_, args[1].GetString());
  AllowJavascript();
  ResolveJavascriptCallback(args[0], base::Value(enabled));
}

}  // namespace settings
