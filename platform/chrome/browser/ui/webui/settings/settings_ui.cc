#include "chrome/browser/ui/webui/settings/settings_ui.h"

#include <span>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/webui/settings/about_handler.h"
#include "chrome/browser/ui/webui/settings/settings_localized_strings_provider.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "zelk/grit/zelk_settings_resources.h"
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

  // Zelk: "zelkUpdateAvailable" and "zelkUpdateVersion", the pending update
  // from local state, are added here, after the localized strings, once the
  // update preferences exist.
}

SettingsUI::~SettingsUI() = default;

void SettingsUI::AddSettingsPageUIHandler(
    std::unique_ptr<content::WebUIMessageHandler> handler) {
  web_ui()->AddMessageHandler(std::move(handler));
}

SettingsUIConfig::SettingsUIConfig()
    : content::DefaultWebUIConfig<SettingsUI>("chrome", "settings") {}

}  // namespace settings
