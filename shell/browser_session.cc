/*
 * Runs a command session against a started browser: Run prints the start-up state, installs the
 * hooks that report back to the session, then feeds input lines to ExecuteLine, which parses each,
 * calls its handler and prints configuration states that changed. Handlers act on one current
 * profile and window, which are kept in step. Tab contents belong to the windows' tab strips; the
 * session keeps parallel lists of tabs and blocked pages, looked up by pointer, so entries must
 * leave before their contents die. The process-wide hooks hold unretained pointers to the session,
 * and the destructor removes them.
 */
#include "shell/browser_session.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "base/callback_list.h"
#include "base/check.h"
#include "base/functional/bind.h"
#include "base/scoped_observation.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle_decision.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/session_tab.h"
#include "shell/shell_output.h"
#include "shell/stand_in_blocked_page.h"
#include "shell/stand_in_zelk_extension.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_tab_reloader.h"
#include "zelk/zelk_extension.h"

namespace zelk::shell {

// The size is fixed at 11 here and in the header. With fewer strings the rest would be null
// pointers, which the ProfileWatch constructor would hand to subscribe_to_key, so change both
// sizes with the list.
const char* const kWatchedKeys[11] = {
    "connected",
    "userIsConnecting",
    "userIsAuthenticating",
    "accountName",
    "username",
    "userEmail",
    "user",
    "clientUpgradeServiceUrl",
    "homePageUrl",
    "loginDetails",
    "proxyDataPopName",
};

namespace {

// Run installs the page factory under this host and the destructor clears it under the same one;
// the two must match or a factory bound to a dead session stays behind.
constexpr char kBlockedPageHost[] = "zelk-internet-blocked";

// Goes through the original profile, so an incognito profile reports its regular profile's folder:
// a path ending in "Profile 1" gives "Profile 1" for both. ProfileFields adds the incognito flag
// that tells them apart.
std::string ProfileName(Profile* profile) {
  return profile->GetOriginalProfile()->GetBaseName().value();
}

// Looks in the registry's enabled set alone, so an extension that is installed but disabled counts
// as not loaded. A profile without a registry gives false.
bool IsZelkExtensionEnabled(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  return registry &&
         registry->GetExtensionById(kZelkExtensionId,
                                    extensions::ExtensionRegistry::ENABLED);
}

// The tab's secure-access memory, when it has one.
void AddReloaderFields(content::WebContents* contents,
                       base::Value::Dict& fields) {
  // A tab without a reloader still gets both fields, "blocked" as false and "reloader" as null, so
  // a reader can rely on the keys being there.
  const InternetBlockedTabReloader* reloader =
      InternetBlockedTabReloader::FromWebContents(contents);
  fields.Set("blocked", reloader && reloader->is_blocked());
  if (!reloader) {
    fields.Set("reloader", base::Value());
    return;
  }
  base::Value::Dict reloader_fields;
  reloader_fields.Set("is_blocked", reloader->is_blocked());
  reloader_fields.Set("reload_pending", reloader->reload_pending());
  reloader_fields.Set("blocked_url",
                      reloader->blocked_url().possibly_invalid_spec());
  base::Value::List hosts;
  for (const std::string& host : reloader->auth_flow_idp_hosts()) {
    hosts.Append(host);
  }
  reloader_fields.Set("auth_flow_idp_hosts", std::move(hosts));
  fields.Set("reloader", std::move(reloader_fields));
}

}  // namespace

// Follows one regular profile: its configuration's keys and the built-in
// extension's loading, printing each as an event.
class BrowserSession::ProfileWatch
    : public extensions::ExtensionRegistryObserver {
 public:
  // Members are built in declaration order, so stand_in_extension_, declared last, finds output_
  // and profile_ ready if it calls back at once. It is also destroyed first, before the members
  // its callback uses.
  ProfileWatch(ShellOutput* output, Profile* profile)
      : output_(output),
        profile_(profile),
        stand_in_extension_(
            profile,
            base::BindRepeating(&ProfileWatch::OnStandInExtension,
                                base::Unretained(this))) {
    if (extensions::ExtensionRegistry* registry =
            extensions::ExtensionRegistry::Get(profile)) {
      registry_observation_.Observe(registry);
    }
    // Asking for the configuration creates it: from then on it follows the
    // built-in extension's storage.
    if (Config* config = ConfigurationManager::get_config(profile)) {
      for (const char* key : kWatchedKeys) {
        // The subscription objects end the callbacks when they are destroyed, which is what makes
        // the unretained pointer valid: this watch owns them. The bound key points to a string
        // literal and so outlives the watch.
        subscriptions_.push_back(config->subscribe_to_key(
            key, base::BindRepeating(&ProfileWatch::OnKeyChanged,
                                     base::Unretained(this), key)));
      }
    }
  }
  ProfileWatch(const ProfileWatch&) = delete;
  ProfileWatch& operator=(const ProfileWatch&) = delete;
  ~ProfileWatch() override = default;

  // Builds a snapshot and prints it if it differs from the last one printed. The first call
  // prints, since last_state_ starts empty; if "loaded" then turns from false to true, the next
  // call prints once more and later calls stay silent until another change.
  void ReportConfigState() {
    Config* config = ConfigurationManager::get_config(profile_);
    base::Value::Dict state;
    state.Set("profile", ProfileName(profile_));
    state.Set("config", config != nullptr);
    if (config) {
      state.Set("loaded", config->is_loaded());
      state.Set("listening", config->is_listening());
    }
    if (last_state_ == state) {
      return;
    }
    // Cloned before the move below empties state; otherwise the next comparison would be against
    // nothing and print again.
    last_state_ = state.Clone();
    output_->PrintEvent("config_state", std::move(state));
  }

 private:
  // A subscriber of the configuration: runs inside the change notification,
  // so the data it prints is the data every subscriber sees.
  void OnKeyChanged(const std::string& key,
                    const base::Value* old_value,
                    const base::Value* new_value) {
    base::Value::Dict fields;
    fields.Set("profile", ProfileName(profile_));
    fields.Set("key", key);
    // A missing old or new value leaves its field out, so a key being added shows no "oldValue"
    // and a key being removed no "newValue". A stored null still appears as a field.
    if (old_value) {
      fields.Set("oldValue", old_value->Clone());
    }
    if (new_value) {
      fields.Set("newValue", new_value->Clone());
    }
    Config* config = ConfigurationManager::get_config(profile_);
    std::optional<base::Value::Dict> data =
        config ? config->get_extension_data() : std::nullopt;
    // Here absence is written as null instead: "data" is present even when there is no
    // configuration or it has no extension data.
    fields.Set("data", data ? base::Value(std::move(*data)) : base::Value());
    output_->PrintEvent("storage_change", std::move(fields));
  }

  void OnStandInExtension(const std::string& action,
                          base::Value::Dict details) {
    details.Set("profile", ProfileName(profile_));
    details.Set("action", action);
    output_->PrintEvent("stand_in_extension", std::move(details));
  }

  // extensions::ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* /*browser_context*/,
                         const extensions::Extension* extension) override {
    PrintExtensionEvent("extension_loaded", extension);
  }
  void OnExtensionUnloaded(
      content::BrowserContext* /*browser_context*/,
      const extensions::Extension* extension,
      extensions::UnloadedExtensionReason /*reason*/) override {
    PrintExtensionEvent("extension_unloaded", extension);
  }
  void OnShutdown(extensions::ExtensionRegistry* /*registry*/) override {
    // The registry is going away while the watch may live on; without this the observation would
    // later try to remove itself from a destroyed registry.
    registry_observation_.Reset();
  }

  void PrintExtensionEvent(const char* event,
                           const extensions::Extension* extension) {
    if (!extension) {
      return;
    }
    base::Value::Dict fields;
    fields.Set("profile", ProfileName(profile_));
    fields.Set("id", extension->id());
    fields.Set("name", extension->name());
    output_->PrintEvent(event, std::move(fields));
  }

  const raw_ptr<ShellOutput> output_;
  // The original profile, never an off-the-record one, because Watch resolves it before building
  // the watch.
  const raw_ptr<Profile> profile_;
  std::vector<base::CallbackListSubscription> subscriptions_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  // The last printed snapshot; empty until the first report.
  std::optional<base::Value::Dict> last_state_;
  StandInZelkExtension stand_in_extension_;
};

BrowserSession::BrowserSession(ShellOutput* output,
                               FILE* input,
                               net::NetworkChangeNotifierPassive* network)
    : output_(output), input_(input), network_(network) {}

BrowserSession::~BrowserSession() {
  // The tabs go first: their pages tell this session that they close, so
  // each leaves the list before it is destroyed.
  while (!tabs_.empty()) {
    // Moving the pointer out first means that the list no longer holds the entry while its
    // destructor runs, so a lookup made from there cannot meet it half destroyed.
    std::unique_ptr<SessionTab> tab = std::move(tabs_.back());
    tabs_.pop_back();
  }
  browser_ = nullptr;
  // Done in the destructor's body, while pages_ and output_ still exist: the closing pages report
  // to OnBlockedPage, which uses both.
  BrowserList::GetInstance()->CloseAllBrowsers();
  // An empty factory takes the hook away. This and the throttle callback below were bound to this
  // session unretained, so neither may outlast it.
  content::SetWebUIPageStandInFactory(kBlockedPageHost,
                                      content::WebUIPageStandInFactory());
  RegisterSettingsPageStandIn(nullptr);
  content::SetNavigationThrottleDecisionCallback(
      content::NavigationThrottleDecisionCallback());
  // The content client keeps a plain pointer, so it is cleared before browser_client_ is freed,
  // but a client that something else has installed since is left in place.
  if (browser_client_ &&
      content::GetContentClient()->browser() == browser_client_.get()) {
    content::GetContentClient()->set_browser(nullptr);
  }
}

// static
const CommandTable& BrowserSession::Commands() {
  // Built on first use and never destroyed, so neither the order of static
  // initialisation nor that of destruction matters.
  static const CommandTable* const table = [] {
    auto* commands = new CommandTable();
    RegisterConfigurationCommands(*commands);
    RegisterExtensionPolicyCommands(*commands);
    RegisterProfileCommands(*commands);
    RegisterTabCommands(*commands);
    RegisterWindowCommands(*commands);
    RegisterBubbleCommands(*commands);
    RegisterPrefCommands(*commands);
    RegisterBlockedPageCommands(*commands);
    RegisterDevToolsCommands(*commands);
    RegisterNetworkCommands(*commands);
    RegisterAiCommands(*commands);
    RegisterMenuCommands(*commands);
    RegisterContextMenuCommands(*commands);
    RegisterSettingsCommands(*commands);
    RegisterCertificateCommands(*commands);
    RegisterLogsCommands(*commands);
    RegisterExtensionLogsCommands(*commands);
    RegisterControlCommands(*commands);
    RegisterSessionCommands(*commands);
    return commands;
  }();
  return *table;
}

void BrowserSession::Run() {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  // Yields a profile only if it is already loaded, so the CHECK below ends the process if start-up
  // did not load one.
  profile_ = ProfileManager::GetLastUsedProfileIfLoaded();
  CHECK(profile_) << "The browser started without its profile";
  // The start-up's first window, incognito when the start opened it so.
  browser_ = BrowserList::GetInstance()->GetLastActive();
  // The window decides over the last used profile: if the start opened an incognito window,
  // profile_ becomes that off-the-record profile.
  if (browser_) {
    profile_ = browser_->profile();
  }

  base::Value::Dict fields = ProfileDetails(profile_);
  fields.Set("user_data_dir",
             g_browser_process->profile_manager()->user_data_dir().value());
  base::Value::List extensions;
  if (extensions::ExtensionRegistry* registry =
          extensions::ExtensionRegistry::Get(profile_)) {
    for (const auto& extension : registry->enabled_extensions()) {
      extensions.Append(extension->id());
    }
  }
  fields.Set("enabled_extensions", std::move(extensions));
  fields.Set("window",
             browser_ ? base::Value(WindowFields(browser_)) : base::Value());
  fields.Set("load_errors", LoadErrorsShown(profile_));
  // Printed before Watch, so this event comes ahead of those that the new watch prints while it is
  // being set up.
  output_->PrintEvent("browser_started", std::move(fields));
  PrintRemoteDebuggingState(
      *output_, g_browser_process->profile_manager()->user_data_dir());
  Watch(profile_);
  OpenToolbar(profile_);
  ReportConfigStates();

  // A start-up that left out the browser's client and its WebUI pages still
  // gets them, so the session's tabs navigate as the browser's do.
  if (!content::GetContentClient()->browser()) {
    browser_client_ = std::make_unique<ChromeContentBrowserClient>();
    content::GetContentClient()->set_browser(browser_client_.get());
  }
  // One known page serves as a probe for the whole set, so the configurations are not registered a
  // second time when start-up has already done so.
  if (!content::WebUIConfigMap::GetInstance().GetConfig(
          profile_, GURL("chrome://net-export/"))) {
    RegisterChromeWebUIConfigs();
  }
  // From here on navigations and blocked pages call back into this session. The unretained
  // pointers hold because the destructor resets both hooks.
  content::SetNavigationThrottleDecisionCallback(base::BindRepeating(
      &BrowserSession::OnThrottleDecision, base::Unretained(this)));
  content::SetWebUIPageStandInFactory(
      kBlockedPageHost,
      StandInBlockedPage::MakeFactory(base::BindRepeating(
          &BrowserSession::OnBlockedPage, base::Unretained(this))));
  RegisterSettingsPageStandIn(output_);

  char* buffer = nullptr;
  size_t capacity = 0;
  bool go_on = true;
  while (go_on) {
    // getline allocates the buffer, enlarges it when needed and reuses it for the next line, so it
    // is freed once, after the loop. A negative length means end of input or a read error, and
    // both end the session.
    const ssize_t length = getline(&buffer, &capacity, input_);
    if (length < 0) {
      break;
    }
    std::string line(buffer, static_cast<size_t>(length));
    // Handles both line endings: "tab new\r\n" becomes "tab new". A last line without a line break
    // is run as well.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      line.pop_back();
    }
    go_on = ExecuteLine(line);
  }
  free(buffer);
}

// Blank lines, comments and lines that fail to parse return true, so a mistake in a script does
// not end the session. After a handler has run, the answer depends on quit_.
bool BrowserSession::ExecuteLine(const std::string& line) {
  ParseResult parsed = Commands().Parse(line);
  if (parsed.empty) {
    // The human form keeps a script's comments, so a transcript explains
    // itself.
    const std::string_view text =
        base::TrimWhitespaceASCII(line, base::TRIM_ALL);
    if (!text.empty()) {
      output_->PrintRaw(text);
    }
    return true;
  }
  if (!output_->json()) {
    // The human form echoes each command, so a transcript reads as a dialogue.
    output_->PrintRaw("> " + line);
  }
  if (!parsed.command) {
    base::Value::Dict fields;
    fields.Set("line", line);
    output_->PrintError(parsed.name, parsed.error, std::move(fields));
    return true;
  }
  parsed.command->handler(*this, *parsed.command);
  // Comes after the handler so that state changes caused by the command follow its result. It also
  // runs for the command that quits, since quit_ is read afterwards.
  ReportConfigStates();
  return !quit_;
}

// Here the window follows the profile, the reverse of ActivateWindow. If the profile has no open
// window, browser_ stays null and OpenTab creates one when a tab is asked for.
void BrowserSession::SwitchTo(Profile* profile,
                              const std::string& command_name) {
  profile_ = profile;
  browser_ = nullptr;
  // There is no break on purpose: the list runs from the least to the most recently active window,
  // so the last match is the profile's latest one.
  for (Browser* open :
       BrowserList::GetInstance()->browsers_ordered_by_activation()) {
    if (open->profile() == profile) {
      browser_ = open;
    }
  }
  if (browser_) {
    BrowserList::SetLastActive(browser_);
    if (BrowserWindow* window = browser_->window()) {
      window->Activate();
    }
  }
  // An incognito profile lives in its regular profile's folder, which is what
  // "last used" names.
  g_browser_process->local_state()->SetString(prefs::kProfileLastUsed,
                                              ProfileName(profile));
  Watch(profile);
  OpenToolbar(profile);
  output_->PrintResult(command_name, ProfileDetails(profile));
}

Profile* BrowserSession::InspectionOffTheRecordProfile(Profile* original) {
  // A reference into the map, so the assignment below fills the slot. CreateUnique makes a new id
  // at each call, so without this cache every request would create another profile.
  raw_ptr<Profile>& inspection = inspection_profiles_[original->GetPath()];
  if (!inspection) {
    inspection = original->GetOffTheRecordProfile(
        Profile::OTRProfileID::CreateUnique("ZelkShell::Inspection"),
        /*create_if_needed=*/true);
  }
  return inspection;
}

// The profile follows the window here. The stored last used profile, the watch and the toolbar
// model are brought up to date as in SwitchTo, but no result is printed; that is left to the
// caller.
void BrowserSession::ActivateWindow(Browser* browser) {
  browser_ = browser;
  BrowserList::SetLastActive(browser);
  // The window takes the focus, as a user's click gives it.
  if (BrowserWindow* window = browser->window()) {
    window->Activate();
  }
  profile_ = browser->profile();
  g_browser_process->local_state()->SetString(prefs::kProfileLastUsed,
                                              ProfileName(profile_));
  Watch(profile_);
  OpenToolbar(profile_);
}

void BrowserSession::CloseWindow(Browser* browser) {
  TabStripModel* strip = browser->tab_strip_model();
  // Has to come before CloseBrowser: the test reads each tab's contents and looks them up in the
  // strip, and both are gone once the window closes.
  std::erase_if(tabs_, [strip](const std::unique_ptr<SessionTab>& tab) {
    return strip->GetIndexOfWebContents(tab->contents()) !=
           TabStripModel::kNoTab;
  });
  // Taken before the window is destroyed, and browser_ is cleared at the same time so that it does
  // not point to a dead window while pages report their closing.
  const bool was_current = browser == browser_;
  if (was_current) {
    browser_ = nullptr;
  }
  BrowserList::GetInstance()->CloseBrowser(browser);
  if (!was_current) {
    return;
  }
  // The current profile stays as it is even if it has no window left. As in SwitchTo, the last
  // match is the most recently active window; with no match browser_ remains null.
  for (Browser* open :
       BrowserList::GetInstance()->browsers_ordered_by_activation()) {
    if (open->profile() == profile_) {
      browser_ = open;
    }
  }
}

// static
base::Value::Dict BrowserSession::WindowFields(Browser* browser) {
  // One copy of the list serves both ends of the search. The number is a position, so the third
  // window opened is 2 and becomes 1 once an earlier one closes.
  const std::vector<Browser*> browsers = BrowserList::GetInstance()->browsers();
  base::Value::Dict fields;
  fields.Set("window", static_cast<int>(std::find(browsers.begin(),
                                                  browsers.end(), browser) -
                                        browsers.begin()));
  fields.Merge(ProfileFields(browser->profile()));
  fields.Set("tabs", browser->tab_strip_model()->count());
  fields.Set("active", BrowserList::GetInstance()->GetLastActive() == browser);
  return fields;
}

void BrowserSession::Watch(Profile* profile) {
  Profile* original = profile->GetOriginalProfile();
  // Keyed by the original profile's directory, so a profile and its incognito one share a watch.
  // operator[] inserts a null pointer for a new key, which is then filled; repeated calls change
  // nothing, so callers need not check first.
  std::unique_ptr<ProfileWatch>& watch = watches_[original->GetPath()];
  if (!watch) {
    watch = std::make_unique<ProfileWatch>(output_, original);
  }
}

void BrowserSession::ReportConfigStates() {
  for (auto& [path, watch] : watches_) {
    watch->ReportConfigState();
  }
}

// static
base::Value::Dict BrowserSession::ProfileFields(Profile* profile) {
  base::Value::Dict fields;
  fields.Set("profile", ProfileName(profile));
  fields.Set("incognito", profile->IsOffTheRecord());
  if (profile->IsOffTheRecord()) {
    // Present for off-the-record profiles only; it tells the incognito profile from the one
    // InspectionOffTheRecordProfile creates, as both carry the same profile name.
    fields.Set("otr_profile_id", profile->GetOTRProfileID().ToString());
  }
  return fields;
}

// static
base::Value::Dict BrowserSession::ProfileDetails(Profile* profile) {
  base::Value::Dict fields = ProfileFields(profile);
  fields.Set("path", profile->GetPath().value());
  fields.Set("extension_loaded", IsZelkExtensionEnabled(profile));
  return fields;
}

void BrowserSession::OpenToolbar(Profile* profile) {
  // A browser window of the profile would build its toolbar model now; the
  // model reads and writes the stored pinned list once the profile's
  // extension system is ready.
  ToolbarActionsModel::Get(profile);
}

// Searches every window, but the index counts within the tab's own window, so tabs of two windows
// can both be 0. Contents that are in no strip, such as those CloseTab has detached, give -1.
int BrowserSession::IndexOf(content::WebContents* web_contents) const {
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    const int index =
        browser->tab_strip_model()->GetIndexOfWebContents(web_contents);
    if (index != TabStripModel::kNoTab) {
      return index;
    }
  }
  return -1;
}

// Null for a tab the session does not follow, such as one the browser opened itself, until
// AdoptTabs has run.
SessionTab* BrowserSession::SessionTabOf(content::WebContents* contents) const {
  for (const std::unique_ptr<SessionTab>& tab : tabs_) {
    if (tab->contents() == contents) {
      return tab.get();
    }
  }
  return nullptr;
}

size_t BrowserSession::tab_count() const {
  return browser_ ? static_cast<size_t>(browser_->tab_strip_model()->count())
                  : 0;
}

// An empty strip has the active index -1, which would turn into a huge size_t, so that case gives
// 0. As 0 is also the first tab, check tab_count to tell them apart.
size_t BrowserSession::selected_index() const {
  return browser_ && !browser_->tab_strip_model()->empty()
             ? static_cast<size_t>(browser_->tab_strip_model()->active_index())
             : 0;
}

SessionTab* BrowserSession::OpenTab(const Command& command) {
  if (!browser_) {
    // A tab asked for a profile without a window opens one, as the
    // platform's navigation to a new tab does.
    browser_ =
        Browser::Create(Browser::CreateParams(profile_, /*user_gesture=*/true));
    if (!browser_) {
      output_->PrintError(command.name, "no window can open for this profile");
      return nullptr;
    }
  }
  content::WebContents::CreateParams params(profile_);
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(params);
  content::WebContents* raw = contents.get();
  // The session's entry is listed before the strip takes the contents over, so a lookup made
  // during the insertion already finds it. The raw pointer stays valid because the move passes on
  // ownership, not the object.
  tabs_.push_back(std::make_unique<SessionTab>(this, raw));
  // Added in the background so that Select still sees the former tab as active and hides it. Added
  // in the foreground, the new tab would already be active and the old one would stay visible.
  const int index = browser_->tab_strip_model()->AppendWebContents(
      std::move(contents), /*foreground=*/false);
  Select(static_cast<size_t>(index));
  return tabs_.back().get();
}

void BrowserSession::AdoptTabs() {
  for (Browser* browser : BrowserList::GetInstance()->browsers()) {
    TabStripModel* strip = browser->tab_strip_model();
    for (int i = 0; i < strip->count(); ++i) {
      content::WebContents* contents = strip->GetWebContentsAt(i);
      // Skipping tabs that are already followed makes repeated calls harmless. Adopted tabs go to
      // the end of tabs_, whose order therefore says nothing about positions in a strip.
      if (!SessionTabOf(contents)) {
        tabs_.push_back(std::make_unique<SessionTab>(this, contents));
      }
    }
  }
}

SessionTab* BrowserSession::TabAt(const Command& command, int index) {
  const size_t count = tab_count();
  // With three tabs, index 3 fails with "no tab 3 (tabs 0 to 2)". The message treats a count of 0
  // separately, as count - 1 would wrap around there.
  if (index < 0 || static_cast<size_t>(index) >= count) {
    base::Value::Dict fields;
    fields.Set("tab", index);
    output_->PrintError(
        command.name,
        count == 0 ? std::string("there are no tabs (\"tab new\" opens one)")
                   : "no tab " + base::NumberToString(index) + " (tabs 0 to " +
                         base::NumberToString(count - 1) + ")",
        std::move(fields));
    return nullptr;
  }
  return SessionTabOf(browser_->tab_strip_model()->GetWebContentsAt(index));
}

SessionTab* BrowserSession::SelectedTab(const Command& command) {
  if (tab_count() == 0) {
    output_->PrintError(command.name,
                        "there are no tabs (\"tab new\" opens one)");
    return nullptr;
  }
  return SessionTabOf(browser_->tab_strip_model()->GetActiveWebContents());
}

// In a window the selected tab is shown, the one it replaces is hidden.
void BrowserSession::Select(size_t index) {
  TabStripModel* strip = browser_->tab_strip_model();
  // Read before ActivateTabAt changes it. Selecting the tab that is already active skips the
  // hiding and just shows it again. The caller must make sure there is a current window and that
  // index is within it.
  const int previous = strip->active_index();
  if (previous != static_cast<int>(index) &&
      previous != TabStripModel::kNoTab) {
    strip->GetWebContentsAt(previous)->WasHidden();
  }
  strip->ActivateTabAt(static_cast<int>(index));
  strip->GetWebContentsAt(static_cast<int>(index))->WasShown();
}

StandInBlockedPage* BrowserSession::PageOf(const SessionTab& tab) const {
  content::WebUI* web_ui = tab.contents()->GetWebUI();
  for (StandInBlockedPage* page : pages_) {
    if (page->web_ui() == web_ui) {
      return page;
    }
  }
  return nullptr;
}

// Needs a current window, a valid index and a tab the session follows, because the result of
// SessionTabOf is dereferenced below.
base::Value::Dict BrowserSession::TabFields(size_t index) const {
  content::WebContents* contents =
      browser_->tab_strip_model()->GetWebContentsAt(static_cast<int>(index));
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(index));
  fields.Set("selected", index == selected_index());
  fields.Set("profile",
             ProfileName(Profile::FromBrowserContext(
                 contents->GetBrowserContext())));
  fields.Set("url", contents->GetLastCommittedURL().possibly_invalid_spec());
  fields.Set("visibility", VisibilityName(contents->GetVisibility()));
  fields.Set("loading", contents->IsLoading());
  AddReloaderFields(contents, fields);
  // Unlike "reloader", which is null when absent, "blocked_page" is left out altogether when the
  // tab shows none.
  if (StandInBlockedPage* page = PageOf(*SessionTabOf(contents))) {
    base::Value::Dict page_fields;
    page_fields.Set("blocked_url", page->blocked_url());
    page_fields.Set("state", page->state());
    fields.Set("blocked_page", std::move(page_fields));
  }
  return fields;
}

void BrowserSession::CloseTab(size_t index) {
  TabStripModel* strip = browser_->tab_strip_model();
  // Must be read before the detach, which makes the strip choose another active tab.
  const bool was_selected = static_cast<int>(index) == strip->active_index();
  // Out of the strip and the list before it is destroyed: its page's last
  // report looks the tab up.
  std::unique_ptr<content::WebContents> contents =
      strip->DetachWebContentsAtForInsertion(static_cast<int>(index));
  std::erase_if(tabs_, [&contents](const std::unique_ptr<SessionTab>& tab) {
    return tab->contents() == contents.get();
  });
  // Destroyed here rather than at the end of the function, so the page's closing report is printed
  // before another tab is shown. IndexOf no longer finds the contents, so that report has tab -1.
  contents.reset();
  // The tab before takes the closed one's place, as in a tab strip.
  if (was_selected && !strip->empty()) {
    // The strip made its choice during the detach; what is left is to mark that tab's contents as
    // visible.
    strip->GetActiveWebContents()->WasShown();
  }
}

void BrowserSession::OnThrottleDecision(
    content::NavigationHandle& handle,
    const content::NavigationThrottleDecision& decision) {
  // The callback covers the whole process, so navigations in tabs the session does not follow
  // arrive too and are ignored.
  if (SessionTab* tab = SessionTabOf(handle.GetWebContents())) {
    tab->OnThrottleDecision(handle, decision);
  }
}

void BrowserSession::OnBlockedPage(StandInBlockedPage* page,
                                   const std::string& what,
                                   base::Value::Dict details) {
  // The first report of any kind other than "closed" lists a page, and later ones find it there,
  // so it is held once. On "closed" it leaves the list at once, so PageOf cannot return a dying
  // page, though the pointer is still used below for the event.
  if (what == "closed") {
    std::erase(pages_, page);
  } else if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
    pages_.push_back(page);
  }
  details.Set("tab", IndexOf(page->web_ui()->GetWebContents()));
  details.Set("what", what);
  output_->PrintEvent("blocked_page", std::move(details));
}

}  // namespace zelk::shell
