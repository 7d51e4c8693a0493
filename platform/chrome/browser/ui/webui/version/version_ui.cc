#include "chrome/browser/ui/webui/version/version_ui.h"

#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "components/version_info/version_info.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "ui/base/l10n/l10n_util.h"
#include "zelk/grit/zelk_strings.h"
#include "zelk/version_display.h"

namespace {

// The stand-in's build: an official build of the stable channel. The platform
// takes these from its build flags and its localized labels.
constexpr char16_t kOfficialBuildLabel[] = u"Official Build";
constexpr char16_t kChannelName[] = u"stable";
#if defined(__aarch64__)
constexpr char16_t kProcessorVariationLabel[] = u"(arm64)";
#else
constexpr char16_t kProcessorVariationLabel[] = u"(64-bit)";
#endif
// The script engine of the platform at this version; the stand-in runs none.
constexpr char kJsEngine[] = "V8";
constexpr char kJsVersion[] = "14.8.0";

}  // namespace

VersionUI::VersionUI(content::WebUI* web_ui)
    : content::WebUIController(web_ui) {
  content::WebUIDataSource* html_source =
      content::WebUIDataSource::CreateAndAdd(
          web_ui->GetWebContents()->GetBrowserContext(), "version");
  AddVersionValues(html_source);
  html_source->UseStringsJs();
}

VersionUI::~VersionUI() = default;

// static
std::u16string VersionUI::GetAnnotatedVersionStringForUi() {
  // Zelk: the product's version leads, the platform's follows in
  // parentheses.
  const std::u16string version =
      base::UTF8ToUTF16(zelk::GetCombinedVersionText());
  return l10n_util::GetStringFUTF16(
      IDS_SETTINGS_ABOUT_PAGE_BROWSER_VERSION,
      {version, u"", GetBuildTypeLabel(), GetChannelName(),
       GetProcessorVariationLabel()},
      nullptr);
}

// static
std::u16string VersionUI::GetBuildTypeLabel() {
  return kOfficialBuildLabel;
}

// static
std::u16string VersionUI::GetChannelName() {
  return kChannelName;
}

// static
std::u16string VersionUI::GetProcessorVariationLabel() {
  return kProcessorVariationLabel;
}

// static
void VersionUI::AddVersionValues(content::WebUIDataSource* html_source) {
  // Zelk: the version line shows the product's version with the platform's
  // in parentheses.
  html_source->AddString("version", zelk::GetCombinedVersionText());
  html_source->AddString("version_suffix", "");
  html_source->AddString("version_modifier", GetChannelName());
  html_source->AddString("official", GetBuildTypeLabel());
  html_source->AddString("version_processor_variation",
                         GetProcessorVariationLabel());
  html_source->AddString("js_engine", kJsEngine);
  html_source->AddString("js_version", kJsVersion);
}

VersionUIConfig::VersionUIConfig()
    : content::DefaultWebUIConfig<VersionUI>("chrome", "version") {}
