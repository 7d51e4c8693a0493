/*
 * Fills the settings page's data source with the About section's texts and the support sub-page's
 * strings.
 */
#include "chrome/browser/ui/webui/settings/settings_localized_strings_provider.h"

#include "chrome/browser/ui/webui/version/version_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/support_info.h"

namespace settings {
namespace {

// Pairs the key the page looks up with the resource id of its text.
struct LocalizedString {
  const char* name;
  int id;
};

void AddAboutStrings(content::WebUIDataSource* html_source) {
  static constexpr LocalizedString kLocalizedStrings[] = {
      // Zelk: the About section's collect-logs button and update notice.
      {"aboutCollectLogs", IDS_ZELK_ABOUT_COLLECT_LOGS},
      {"zelkUpdateDescription", IDS_ZELK_UPDATE_DESCRIPTION},
      {"zelkUpdateButton", IDS_ZELK_UPDATE_BUTTON},
  };
  // A new fixed text needs only a table row; this loop adds it.
  for (const LocalizedString& string : kLocalizedStrings) {
    html_source->AddLocalizedString(string.name, string.id);
  }
  // Added as finished text, not by id, because the version line is put together at run time.
  html_source->AddString("aboutBrowserVersion",
                         VersionUI::GetAnnotatedVersionStringForUi());
}

}  // namespace

// Neither the profile nor the contents is passed on, so they do not affect the strings.
void AddLocalizedStrings(content::WebUIDataSource* html_source,
                         Profile* /*profile*/,
                         content::WebContents* /*web_contents*/) {
  AddAboutStrings(html_source);
  // Zelk: the support sub-page's title and values.
  zelk::AddSupportLocalizedStrings(html_source);
}

}  // namespace settings
