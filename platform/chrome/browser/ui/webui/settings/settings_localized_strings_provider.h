// Mirrors the platform's settings_localized_strings_provider.h: the settings
// page's localized strings, one group a section. Only the About section's
// group and the support sub-page's strings are here. Left out: every other
// section's strings and the plural and lazily loaded strings.
#ifndef CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_LOCALIZED_STRINGS_PROVIDER_H_
#define CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_LOCALIZED_STRINGS_PROVIDER_H_

class Profile;

namespace content {
class WebContents;
class WebUIDataSource;
}  // namespace content

namespace settings {

void AddLocalizedStrings(content::WebUIDataSource* html_source,
                         Profile* profile,
                         content::WebContents* web_contents);

}  // namespace settings

#endif  // CHROME_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_LOCALIZED_STRINGS_PROVIDER_H_
