#include "chrome/browser/ui/webui/settings/about_handler.h"

#include <string>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/ui/chrome_pages.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_ui.h"
#include "zelk/about_devtools_password.h"
#include "zelk/pref_names.h"
#include "zelk/support_archive.h"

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
  // Zelk: the support archive, asked for on the About section.
  web_ui()->RegisterMessageCallback(
      "collectLogs", base::BindRepeating(&AboutHandler::HandleCollectLogs,
                                         base::Unretained(this)));
  web_ui()->RegisterMessageCallback(
      "openHelpPage", base::BindRepeating(&AboutHandler::HandleOpenHelpPage,
                                          base::Unretained(this)));
  // Zelk: the developer-tools password typed on the About section.
  web_ui()->RegisterMessageCallback(
      "validateDevToolsPassword",
      base::BindRepeating(&AboutHandler::HandleValidateDevToolsPassword,
                          base::Unretained(this)));
  // Zelk: the About section's request to install the announced update.
  web_ui()->RegisterMessageCallback(
      "installZelkUpdate",
      base::BindRepeating(&AboutHandler::HandleInstallZelkUpdate,
                          base::Unretained(this)));
}

void AboutHandler::OnJavascriptAllowed() {
  // Zelk: follow "zelk.update_available" while the page may hear of it, and
  // tell the page the current state at once.
  PrefService* local_state = g_browser_process->local_state();
  if (!local_state) {
    return;
  }
  update_pref_registrar_.Init(local_state);
  update_pref_registrar_.Add(
      zelk::prefs::kUpdateAvailable,
      base::BindRepeating(&AboutHandler::OnUpdateAvailablePrefChanged,
                          weak_ptr_factory_.GetWeakPtr()));
  OnUpdateAvailablePrefChanged();
}

void AboutHandler::OnJavascriptDisallowed() {
  // Zelk: a collect-logs reply still on its way finds no page.
  weak_ptr_factory_.InvalidateWeakPtrs();
  // Zelk: the page no longer hears of the update state.
  update_pref_registrar_.RemoveAll();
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

void AboutHandler::HandleCollectLogs(const base::Value::List& args) {
  // Zelk: the archive is made on the thread pool; its path (empty when none
  // was written) answers the page's callback and is shown in the file manager.
  if (args.size() != 1 || !args[0].is_string()) {
    LOG(WARNING) << "AboutHandler::HandleCollectLogs() - Refused "
                    "\"collectLogs\": it takes one callback identifier as "
                    "text, got "
                 << args.size() << " argument(s)";
    return;
  }
  AllowJavascript();
  zelk::collect_logs_request(
      profile_,
      base::BindOnce(&AboutHandler::OnCollectLogsComplete,
                     weak_ptr_factory_.GetWeakPtr(), args[0].Clone()));
}

void AboutHandler::OnCollectLogsComplete(const base::Value& callback_id,
                                         const base::FilePath& archive_path) {
  if (!archive_path.empty()) {
    platform_util::ShowItemInFolder(profile_, archive_path);
  }
  ResolveJavascriptCallback(callback_id, base::Value(archive_path.value()));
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

void AboutHandler::HandleInstallZelkUpdate(const base::Value::List& /*args*/) {
  // Zelk: the control thread sees "zelk.confirm_update" and sends the
  // confirmation; nothing is sent or answered from here.
  LOG(ZELK) << "AboutHandler::HandleInstallZelkUpdate() - User requested "
               "Zelk update installation";
  PrefService* local_state = g_browser_process->local_state();
  if (!local_state) {
    return;
  }
  local_state->SetBoolean(zelk::prefs::kConfirmUpdate, true);
}

void AboutHandler::OnUpdateAvailablePrefChanged() {
  // Zelk: only the flag is followed; the version is written before it.
  PrefService* local_state = g_browser_process->local_state();
  if (!local_state) {
    return;
  }
  FireWebUIListener(
      "zelk-update-status-changed",
      base::Value(local_state->GetBoolean(zelk::prefs::kUpdateAvailable)),
      base::Value(local_state->GetString(zelk::prefs::kUpdateVersion)));
}

}  // namespace settings
