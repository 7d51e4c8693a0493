#include "chrome/browser/ui/webui/settings/settings_ui.h"

#include <span>
#include <string>
#include <utility>

#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/webui/settings/about_handler.h"
#include "chrome/browser/ui/webui/settings/settings_localized_strings_provider.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "zelk/grit/zelk_settings_resources.h"
#include "zelk/pref_names.h"
#include "zelk/support_info.h"

namespace settings {

SettingsUI::SettingsUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {
  content::WebContents* web_contents = web_ui->GetWebContents();
  Profile* profile =
      Profile::FromBrowserContext(web_contents->GetBrowserContext());
  content::WebUIDataSource* html_source =
      content::WebUIDataSource::CreateAndAdd(profile, "settings");

  AddSettingsPageUIHandler(std::make_unique<AboutHandler>(profile));
  // Zelk: the support sub-page's handler comes right after the About
  // section's.
  AddSettingsPageUIHandler(std::make_unique<zelk::SupportInfoHandler>(profile));

  AddLocalizedStrings(html_source, profile, web_contents);

  // Zelk: the page's markup, script and styles are the product's own
  // resources.
  html_source->AddResourcePaths(std::span<const webui::ResourcePath>(
      kZelkSettingsResources, kZelkSettingsResourcesSize));
  html_source->SetDefaultResource(IDR_ZELK_SETTINGS_HTML);
  html_source->UseStringsJs();

  // Zelk: the pending update as the page starts from it; the About section
  // hears of later changes through its own event.
  bool update_available = false;
  std::string update_version;
  if (PrefService* local_state = g_browser_process->local_state()) {
    update_available = local_state->GetBoolean(zelk::prefs::kUpdateAvailable);
    update_version = local_state->GetString(zelk::prefs::kUpdateVersion);
  }
  html_source->AddBoolean("zelkUpdateAvailable", update_available);
  html_source->AddString("zelkUpdateVersion", update_version);
}

SettingsUI::~SettingsUI() = default;

void SettingsUI::AddSettingsPageUIHandler(
    std::unique_ptr<content::WebUIMessageHandler> handler) {
  web_ui()->AddMessageHandler(std::move(handler));
}

SettingsUIConfig::SettingsUIConfig()
    : content::DefaultWebUIConfig<SettingsUI>("chrome", "settings") {}

}  // namespace settings
