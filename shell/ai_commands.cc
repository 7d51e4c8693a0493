// The command of the AI entry points: "ai" shows what the current profile's
// location bar and new-tab page make of them, through the platform's own
// decisions (the AI-mode button's test, the AI-mode icon's update, the
// new-tab page's load-time values).
#include <string>
#include <utility>

#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search/search.h"
#include "chrome/browser/ui/omnibox/ai_mode_button_eligibility.h"
#include "chrome/browser/ui/views/location_bar/ai_mode_page_action_icon_view.h"
#include "chrome/browser/ui/webui/new_tab_page/new_tab_page_ui.h"
#include "components/omnibox/browser/omnibox_prefs.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace zelk::shell {
namespace {

// The page the current profile's location bar shows: the selected tab's when
// that tab is the current profile's and has committed a page, else the page a
// new tab of the profile opens.
GURL LocationBarPage(BrowserSession& session, const Command& command) {
  Profile* profile = session.profile();
  if (session.tab_count() > 0) {
    const SessionTab* tab = session.SelectedTab(command);
    if (tab && tab->contents()->GetBrowserContext() == profile &&
        !tab->contents()->GetLastCommittedURL().is_empty()) {
      return tab->contents()->GetLastCommittedURL();
    }
  }
  return search::GetNewTabPageURL(profile);
}

void ShowAi(BrowserSession& session, const Command& command) {
  Profile* profile = session.profile();
  base::Value::Dict fields = BrowserSession::ProfileFields(profile);
  const Config* config = ConfigurationManager::get_config(profile);
  fields.Set("config", config != nullptr);
  fields.Set("ai_mode_allowed", config && config->ai_mode_allowed());
  fields.Set(
      "show_ai_mode_omnibox_button",
      profile->GetPrefs()->GetBoolean(omnibox::kShowAiModeOmniboxButton));

  const GURL page = LocationBarPage(session, command);
  const omnibox::LocationBarContext location_bar =
      omnibox::LocationBarContext::ShowingPage(page);
  fields.Set("page", page.possibly_invalid_spec());
  fields.Set("button_eligible",
             omnibox::AiModeButtonEligibility(profile, location_bar));
  // A window of the profile would update its icon now.
  AiModePageActionIconView icon(profile, &location_bar);
  icon.Update();
  fields.Set("icon_visible", icon.GetVisible());

  fields.Set("new_tab_page", NewTabPageUI::GetLoadTimeValues(profile));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void RegisterAiCommands(CommandTable& table) {
  table.Add({
      .name = "ai",
      .help = "the AI entry points of the current profile: the AI-mode "
              "button's eligibility, the AI-mode icon, the new-tab page's "
              "compose values",
      .handler = &ShowAi,
  });
}

}  // namespace zelk::shell
