#include "shell/browser_session.h"

#include <sys/types.h>

#include <cstdlib>
#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/run_loop.h"
#include "base/scoped_observation.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "base/timer/timer.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search/search.h"
#include "chrome/browser/ui/extensions/extension_context_menu_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_thread.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_throttle_decision.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_page_stand_in.h"
#include "content/public/browser/webui_config_map.h"
#include "content/public/common/content_client.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "net/base/network_change_notifier.h"
#include "net/base/network_change_notifier_passive.h"
#include "shell/browser_idle.h"
#include "shell/command_parser.h"
#include "shell/page_source.h"
#include "shell/shell_output.h"
#include "shell/stand_in_blocked_page.h"
#include "shell/stand_in_zelk_extension.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/internet_blocked_tab_reloader.h"

namespace zelk::shell {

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

constexpr char kAccessorThreadName[] = "ZelkShellAccessor";

// Holds an answer that arrives in a later task. Shared by the waiting command
// and the callback, so an answer that comes after the command gave up finds
// nobody waiting and is dropped.
template <typename T>
class AnswerSlot : public base::RefCountedThreadSafe<AnswerSlot<T>> {
 public:
  AnswerSlot() = default;

  void Set(T value) {
    value_ = std::move(value);
    if (quit_) {
      std::move(quit_).Run();
    }
  }

  std::optional<T> value_;
  base::OnceClosure quit_;

 private:
  friend class base::RefCountedThreadSafe<AnswerSlot<T>>;
  ~AnswerSlot() = default;
};

// Runs the UI loop until `start` has answered through the callback it is
// given, or kAnswerTimeout has passed (nothing then).
template <typename T>
std::optional<T> WaitForAnswer(
    base::OnceCallback<void(base::OnceCallback<void(T)>)> start) {
  auto slot = base::MakeRefCounted<AnswerSlot<T>>();
  base::RunLoop run_loop;
  slot->quit_ = run_loop.QuitClosure();
  std::move(start).Run(base::BindOnce(&AnswerSlot<T>::Set, slot));
  if (!slot->value_) {
    base::OneShotTimer timeout;
    timeout.Start(FROM_HERE, kAnswerTimeout, run_loop.QuitClosure());
    run_loop.Run();
  }
  slot->quit_.Reset();
  std::optional<T> answer = std::move(slot->value_);
  slot->value_.reset();
  return answer;
}

std::string ProfileName(Profile* profile) {
  return profile->GetOriginalProfile()->GetBaseName().value();
}

const extensions::Extension* FindZelkExtension(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  return registry
             ? registry->GetExtensionById(
                   kZelkExtensionId, extensions::ExtensionRegistry::EVERYTHING)
             : nullptr;
}

// The built-in extension and the storage front end of `profile`; prints why not and returns false when
// either is missing.
bool FindZelkStorage(Profile* profile,
                     const Command& command,
                     ShellOutput* output,
                     const extensions::Extension** extension,
                     extensions::StorageFrontend** frontend) {
  *extension = FindZelkExtension(profile);
  *frontend = extensions::StorageFrontend::Get(profile);
  if (*extension && *frontend) {
    return true;
  }
  output->PrintError(command.name,
                     *extension ? "the profile has no extension storage"
                                : "the built-in extension is not installed "
                                  "in this profile");
  return false;
}

// Prints the answer to a write or a removal of the extension's storage.
void PrintStorageAnswer(
    ShellOutput* output,
    const Command& command,
    const std::optional<extensions::StorageFrontend::ResultStatus>& status,
    std::string_view failure,
    base::Value::Dict fields) {
  if (!status) {
    output->PrintError(command.name, "no answer from the extension storage",
                       std::move(fields));
  } else if (!status->success) {
    output->PrintError(command.name,
                       status->error.value_or(std::string(failure)),
                       std::move(fields));
  } else {
    output->PrintResult(command.name, std::move(fields));
  }
}

bool IsZelkExtensionEnabled(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  return registry &&
         registry->GetExtensionById(kZelkExtensionId,
                                    extensions::ExtensionRegistry::ENABLED);
}

base::Value OptionalToValue(std::optional<base::Value> value) {
  return value ? std::move(*value) : base::Value();
}

base::Value::List ToList(const std::vector<std::string>& items) {
  base::Value::List list;
  for (const std::string& item : items) {
    list.Append(item);
  }
  return list;
}

const char* NewTabUrlStateName(search::NewTabURLState state) {
  switch (state) {
    case search::NEW_TAB_URL_VALID:
      return "NEW_TAB_URL_VALID";
    case search::NEW_TAB_URL_BAD:
      return "NEW_TAB_URL_BAD";
    case search::NEW_TAB_URL_INCOGNITO:
      return "NEW_TAB_URL_INCOGNITO";
    case search::NEW_TAB_URL_NOT_SET:
      return "NEW_TAB_URL_NOT_SET";
    case search::NEW_TAB_URL_INSECURE:
      return "NEW_TAB_URL_INSECURE";
    case search::NEW_TAB_URL_BLOCKED:
      return "NEW_TAB_URL_BLOCKED";
  }
  return "unknown";
}

// The tab's secure-access memory, when it has one.
void AddReloaderFields(content::WebContents* contents,
                       base::Value::Dict& fields) {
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

base::Value::Dict PolicyFields(const Config& config) {
  base::Value::Dict policy;
  policy.Set("devtools_enabled_for_session",
             config.devtools_enabled_for_session());
  policy.Set("developer_mode_allowed", config.developer_mode_allowed());
  policy.Set("load_unpacked_allowed", config.load_unpacked_allowed());
  policy.Set("incognito_allowed", config.incognito_allowed());
  policy.Set("all_extensions_allowed", config.all_extensions_allowed());
  policy.Set("lens_allowed", config.lens_allowed());
  policy.Set("ai_mode_allowed", config.ai_mode_allowed());
  policy.Set("sharing_allowed", config.sharing_allowed());
  policy.Set("internet_browsing_always_allowed",
             config.internet_browsing_always_allowed());
  return policy;
}

// What another thread got from the waiting accessors.
struct AccessorAnswer {
  std::optional<base::Value> value;
  bool answered_on_ui_thread = false;
};

// On the accessor thread: asks the accessor, then hands the answer to the UI
// thread.
void AskAccessorOnThread(bool whole_data,
                         const std::string& key,
                         scoped_refptr<base::SingleThreadTaskRunner> ui,
                         base::OnceCallback<void(AccessorAnswer)> reply) {
  AccessorAnswer answer;
  answer.answered_on_ui_thread =
      content::BrowserThread::CurrentlyOn(content::BrowserThread::UI);
  if (whole_data) {
    if (std::optional<base::Value::Dict> data =
            ConfigurationManager::get_extension_data()) {
      answer.value = base::Value(std::move(*data));
    }
  } else {
    answer.value = ConfigurationManager::get_extension_value(key);
  }
  ui->PostTask(FROM_HERE, base::BindOnce(std::move(reply), std::move(answer)));
}

}  // namespace

// Follows one regular profile: its configuration's keys and the built-in
// extension's loading, printing each as an event.
class BrowserSession::ProfileWatch
    : public extensions::ExtensionRegistryObserver {
 public:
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
        subscriptions_.push_back(config->subscribe_to_key(
            key, base::BindRepeating(&ProfileWatch::OnKeyChanged,
                                     base::Unretained(this), key)));
      }
    }
  }
  ProfileWatch(const ProfileWatch&) = delete;
  ProfileWatch& operator=(const ProfileWatch&) = delete;
  ~ProfileWatch() override = default;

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
    if (old_value) {
      fields.Set("oldValue", old_value->Clone());
    }
    if (new_value) {
      fields.Set("newValue", new_value->Clone());
    }
    Config* config = ConfigurationManager::get_config(profile_);
    std::optional<base::Value::Dict> data =
        config ? config->get_extension_data() : std::nullopt;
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
  const raw_ptr<Profile> profile_;
  std::vector<base::CallbackListSubscription> subscriptions_;
  base::ScopedObservation<extensions::ExtensionRegistry,
                          extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  std::optional<base::Value::Dict> last_state_;
  StandInZelkExtension stand_in_extension_;
};

namespace {

constexpr char kBlockedPageHost[] = "zelk-internet-blocked";

const char* VisibilityName(content::Visibility visibility) {
  switch (visibility) {
    case content::Visibility::HIDDEN:
      return "hidden";
    case content::Visibility::OCCLUDED:
      return "occluded";
    case content::Visibility::VISIBLE:
      return "visible";
  }
  return "unknown";
}

const char* ActionName(content::NavigationThrottle::ThrottleAction action) {
  switch (action) {
    case content::NavigationThrottle::PROCEED:
      return "proceed";
    case content::NavigationThrottle::DEFER:
      return "defer";
    case content::NavigationThrottle::CANCEL:
      return "cancel";
    case content::NavigationThrottle::CANCEL_AND_IGNORE:
      return "cancel_and_ignore";
    case content::NavigationThrottle::BLOCK_REQUEST:
      return "block_request";
  }
  return "unknown";
}

}  // namespace

// One tab: its contents, and what its navigations did, printed as they
// happen.
class BrowserSession::Tab : public content::WebContentsObserver {
 public:
  Tab(BrowserSession* session, std::unique_ptr<content::WebContents> contents)
      : session_(session), contents_(std::move(contents)) {
    Observe(contents_.get());
  }
  ~Tab() override { Observe(nullptr); }

  content::WebContents* contents() const { return contents_.get(); }

  // What the navigations that ended since the last call did, in order.
  base::Value::List TakeFinished() { return std::move(finished_); }

  // content::WebContentsObserver:
  void DidStartNavigation(content::NavigationHandle* handle) override {
    if (!handle->IsInPrimaryMainFrame()) {
      return;
    }
    decisions_[handle->GetNavigationId()] = base::Value::List();
  }
  void DidFinishNavigation(content::NavigationHandle* handle) override {
    auto it = decisions_.find(handle->GetNavigationId());
    if (it == decisions_.end()) {
      return;
    }
    const bool same_document = handle->IsSameDocument();

    base::Value::Dict fields = Fields();
    fields.Set("url", handle->GetURL().spec());
    fields.Set("transition", ui::PageTransitionGetCoreTransitionString(
                                 handle->GetPageTransition()));
    fields.Set("committed", handle->HasCommitted());
    fields.Set("same_document", same_document);
    fields.Set("error_page", handle->IsErrorPage());
    fields.Set("net_error", static_cast<int>(handle->GetNetErrorCode()));
    fields.Set("decisions",
               std::move(decisions_[handle->GetNavigationId()]));
    decisions_.erase(handle->GetNavigationId());
    finished_.Append(fields.Clone());
    session_->output_->PrintEvent("navigation_finished", std::move(fields));
  }
  void OnVisibilityChanged(content::Visibility visibility) override {
    base::Value::Dict fields = Fields();
    fields.Set("visibility", VisibilityName(visibility));
    session_->output_->PrintEvent("tab_visibility", std::move(fields));
  }

  // A throttle's answer to one check of a navigation of this tab.
  void OnThrottleDecision(content::NavigationHandle& handle,
                          const content::NavigationThrottleDecision& decision) {
    base::Value::Dict fields;
    fields.Set("check", decision.check);
    fields.Set("throttle", decision.throttle_name);
    fields.Set("url", handle.GetURL().spec());
    fields.Set("action", ActionName(decision.result.action()));
    fields.Set("net_error", static_cast<int>(decision.result.net_error_code()));
    auto it = decisions_.find(handle.GetNavigationId());
    if (it != decisions_.end()) {
      it->second.Append(fields.Clone());
    }
    fields.Merge(Fields());
    session_->output_->PrintEvent("throttle_decision", std::move(fields));
  }

 private:
  base::Value::Dict Fields() const {
    base::Value::Dict fields;
    fields.Set("tab", session_->IndexOf(contents_.get()));
    return fields;
  }


  const raw_ptr<BrowserSession> session_;
  std::unique_ptr<content::WebContents> contents_;
  std::map<int64_t, base::Value::List> decisions_;
  base::Value::List finished_;
};

BrowserSession::BrowserSession(ShellOutput* output,
                               FILE* input,
                               net::NetworkChangeNotifierPassive* network)
    : output_(output), input_(input), network_(network) {}

BrowserSession::~BrowserSession() {
  // The tabs go first: their pages tell this session that they close, so
  // each leaves the list before it is destroyed.
  while (!tabs_.empty()) {
    std::unique_ptr<Tab> tab = std::move(tabs_.back());
    tabs_.pop_back();
  }
  content::SetWebUIPageStandInFactory(kBlockedPageHost,
                                      content::WebUIPageStandInFactory());
  content::SetNavigationThrottleDecisionCallback(
      content::NavigationThrottleDecisionCallback());
  if (browser_client_ &&
      content::GetContentClient()->browser() == browser_client_.get()) {
    content::GetContentClient()->set_browser(nullptr);
  }
}

void BrowserSession::Run() {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  profile_ = ProfileManager::GetLastUsedProfileIfLoaded();
  CHECK(profile_) << "The browser started without its profile";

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
  output_->PrintEvent("browser_started", std::move(fields));
  Watch(profile_);
  OpenToolbar(profile_);
  ReportConfigStates();

  // A start-up that left out the browser's client and its WebUI pages still
  // gets them, so the session's tabs navigate as the browser's do.
  if (!content::GetContentClient()->browser()) {
    browser_client_ = std::make_unique<ChromeContentBrowserClient>();
    content::GetContentClient()->set_browser(browser_client_.get());
  }
  if (!content::WebUIConfigMap::GetInstance().GetConfig(
          profile_, GURL("chrome://net-export/"))) {
    RegisterChromeWebUIConfigs();
  }
  content::SetNavigationThrottleDecisionCallback(base::BindRepeating(
      &BrowserSession::OnThrottleDecision, base::Unretained(this)));
  content::SetWebUIPageStandInFactory(
      kBlockedPageHost,
      StandInBlockedPage::MakeFactory(base::BindRepeating(
          &BrowserSession::OnBlockedPage, base::Unretained(this))));

  char* buffer = nullptr;
  size_t capacity = 0;
  bool go_on = true;
  while (go_on) {
    const ssize_t length = getline(&buffer, &capacity, input_);
    if (length < 0) {
      break;
    }
    std::string line(buffer, static_cast<size_t>(length));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
      line.pop_back();
    }
    go_on = ExecuteLine(line);
  }
  free(buffer);
}

bool BrowserSession::ExecuteLine(const std::string& line) {
  ParseResult parsed = ParseCommand(line);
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
  const bool go_on = Execute(*parsed.command);
  ReportConfigStates();
  return go_on;
}

bool BrowserSession::Execute(const Command& command) {
  switch (command.type) {
    case CommandType::kExtensionSet:
      ExtensionSet(command);
      break;
    case CommandType::kExtensionRemove:
      ExtensionRemove(command);
      break;
    case CommandType::kExtensionGet:
      ExtensionGet(command);
      break;
    case CommandType::kConfig:
      ShowConfig(command);
      break;
    case CommandType::kNewTab:
      ShowNewTab(command);
      break;
    case CommandType::kPinned:
      ShowPinned(command);
      break;
    case CommandType::kProfileNew:
      ProfileNew(command);
      break;
    case CommandType::kProfileUse:
      ProfileUse(command);
      break;
    case CommandType::kProfileIncognito:
      ProfileIncognito(command);
      break;
    case CommandType::kAccessorValue:
    case CommandType::kAccessorData:
      Accessor(command);
      break;
    case CommandType::kRun:
      RunUntilIdle(command);
      break;
    case CommandType::kWait:
      Wait(command);
      break;
    case CommandType::kNetworkOffline:
    case CommandType::kNetworkOnline:
      Network(command);
      break;
    case CommandType::kTabNew:
      TabNew(command);
      break;
    case CommandType::kTabSelect:
      TabSelect(command);
      break;
    case CommandType::kTabHide:
    case CommandType::kTabShow:
      TabVisibility(command);
      break;
    case CommandType::kTabClose:
      TabClose(command);
      break;
    case CommandType::kTabs:
      ShowTabs(command);
      break;
    case CommandType::kNavigate:
      Navigate(command);
      break;
    case CommandType::kPageConnect:
      PageConnect(command);
      break;
    case CommandType::kPageState:
      PageState(command);
      break;
    case CommandType::kPageSource:
      if (Tab* tab = SelectedTab(command)) {
        PrintPageSource(output_, command.name,
                        tab->contents()->GetBrowserContext(),
                        command.page_path);
      }
      break;
    case CommandType::kHelp: {
      base::Value::Dict fields;
      fields.Set("text", GetHelpText());
      output_->PrintResult(command.name, std::move(fields));
      break;
    }
    case CommandType::kQuit:
      output_->PrintResult(command.name, base::Value::Dict());
      return false;
  }
  return true;
}

void BrowserSession::ExtensionSet(const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(profile_, command, output_, &extension, &frontend)) {
    return;
  }
  base::Value::Dict values;
  base::Value::List keys;
  for (const auto& [key, value] : command.values) {
    values.Set(key, value.Clone());
    keys.Append(key);
  }
  // As the extension's own storage.local.set: one write, so one change that
  // the platform reports for all keys at once.
  std::optional<extensions::StorageFrontend::ResultStatus> status =
      WaitForAnswer<extensions::StorageFrontend::ResultStatus>(base::BindOnce(
          [](extensions::StorageFrontend* frontend,
             scoped_refptr<const extensions::Extension> extension,
             base::Value::Dict values,
             base::OnceCallback<void(extensions::StorageFrontend::ResultStatus)>
                 done) {
            frontend->Set(std::move(extension),
                          extensions::StorageAreaNamespace::kLocal,
                          std::move(values), std::move(done));
          },
          frontend, scoped_refptr<const extensions::Extension>(extension),
          std::move(values)));
  base::Value::Dict fields = ProfileFields(profile_);
  fields.Set("keys", std::move(keys));
  PrintStorageAnswer(output_, command, status, "write failed",
                     std::move(fields));
}

void BrowserSession::ExtensionRemove(const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(profile_, command, output_, &extension, &frontend)) {
    return;
  }
  std::optional<extensions::StorageFrontend::ResultStatus> status =
      WaitForAnswer<extensions::StorageFrontend::ResultStatus>(base::BindOnce(
          [](extensions::StorageFrontend* frontend,
             scoped_refptr<const extensions::Extension> extension,
             std::vector<std::string> keys,
             base::OnceCallback<void(extensions::StorageFrontend::ResultStatus)>
                 done) {
            frontend->Remove(std::move(extension),
                             extensions::StorageAreaNamespace::kLocal, keys,
                             std::move(done));
          },
          frontend, scoped_refptr<const extensions::Extension>(extension),
          command.keys));
  base::Value::Dict fields = ProfileFields(profile_);
  fields.Set("keys", ToList(command.keys));
  PrintStorageAnswer(output_, command, status, "remove failed",
                     std::move(fields));
}

void BrowserSession::ExtensionGet(const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(profile_, command, output_, &extension, &frontend)) {
    return;
  }
  std::optional<std::vector<std::string>> keys;
  if (!command.keys.empty()) {
    keys = command.keys;
  }
  std::optional<extensions::StorageFrontend::GetResult> result =
      WaitForAnswer<extensions::StorageFrontend::GetResult>(base::BindOnce(
          [](extensions::StorageFrontend* frontend,
             scoped_refptr<const extensions::Extension> extension,
             std::optional<std::vector<std::string>> keys,
             base::OnceCallback<void(extensions::StorageFrontend::GetResult)>
                 done) {
            frontend->GetValues(std::move(extension),
                                extensions::StorageAreaNamespace::kLocal,
                                std::move(keys), std::move(done));
          },
          frontend, scoped_refptr<const extensions::Extension>(extension),
          std::move(keys)));
  base::Value::Dict fields = ProfileFields(profile_);
  if (!result) {
    output_->PrintError(command.name, "no answer from the extension storage",
                        std::move(fields));
    return;
  }
  if (!result->status.success) {
    output_->PrintError(command.name,
                        result->status.error.value_or("read failed"),
                        std::move(fields));
    return;
  }
  base::Value::Dict data =
      result->data ? std::move(*result->data) : base::Value::Dict();
  if (command.keys.empty()) {
    fields.Set("data", std::move(data));
  } else {
    const std::string& key = command.keys.front();
    std::optional<base::Value> value = data.Extract(key);
    fields.Set("key", key);
    fields.Set("found", value.has_value());
    fields.Set("value", OptionalToValue(std::move(value)));
  }
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::ShowConfig(const Command& command) {
  base::Value::Dict fields = ProfileFields(profile_);
  Config* config = ConfigurationManager::get_config(profile_);
  fields.Set("config", config != nullptr);
  if (config) {
    fields.Set("loaded", config->is_loaded());
    fields.Set("listening", config->is_listening());
    std::optional<base::Value::Dict> data = config->get_extension_data();
    fields.Set("data", data ? base::Value(std::move(*data)) : base::Value());
    fields.Set("policy", PolicyFields(*config));
    std::optional<std::string> new_tab = config->cached_new_tab_page_url();
    fields.Set("cached_new_tab_page_url",
               new_tab ? base::Value(*new_tab) : base::Value());
  }
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::ShowNewTab(const Command& command) {
  const search::NewTabURLDetails details =
      search::NewTabURLDetails::ForProfile(profile_);
  base::Value::Dict fields = ProfileFields(profile_);
  fields.Set("url", details.url.spec());
  fields.Set("state", NewTabUrlStateName(details.state));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::ShowPinned(const Command& command) {
  base::Value::Dict fields = ProfileFields(profile_);
  // The stored list belongs to the regular profile; its incognito profile
  // shows what the regular one stores.
  fields.Set("stored", profile_->GetOriginalProfile()
                           ->GetPrefs()
                           ->GetList(extensions::pref_names::kPinnedExtensions)
                           .Clone());

  ToolbarActionsModel* model = ToolbarActionsModel::Get(profile_);
  if (!model) {
    output_->PrintError(command.name, "the profile has no toolbar",
                        std::move(fields));
    return;
  }
  fields.Set("actions_initialized", model->actions_initialized());
  fields.Set("pinned_actions", ToList(model->pinned_action_ids()));
  base::Value::List actions;
  for (const ToolbarActionsModel::ActionId& id : model->action_ids()) {
    base::Value::Dict action;
    action.Set("id", id);
    action.Set("pinned", model->IsActionPinned(id));
    action.Set("force_pinned", model->IsActionForcePinned(id));
    actions.Append(std::move(action));
  }
  fields.Set("actions", std::move(actions));

  base::Value::Dict zelk_extension;
  zelk_extension.Set("id", kZelkExtensionId);
  zelk_extension.Set("has_action", model->HasAction(kZelkExtensionId));
  zelk_extension.Set("pinned", model->IsActionPinned(kZelkExtensionId));
  zelk_extension.Set("force_pinned",
                     model->IsActionForcePinned(kZelkExtensionId));
  if (const extensions::Extension* extension = FindZelkExtension(profile_)) {
    extensions::ExtensionContextMenuModel menu(
        extension, profile_, /*can_show_icon_in_toolbar=*/true,
        extensions::ExtensionContextMenuModel::ContextMenuSource::
            kToolbarAction);
    const int toggle = extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY;
    if (std::optional<size_t> index = menu.GetIndexOfCommandId(toggle)) {
      zelk_extension.Set("pin_toggle_label",
                         base::UTF16ToUTF8(menu.GetLabelAt(*index)));
      zelk_extension.Set("pin_toggle_enabled", menu.IsCommandIdEnabled(toggle));
    }
  }
  fields.Set("zelk_extension", std::move(zelk_extension));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::ProfileNew(const Command& command) {
  ProfileManager* manager = g_browser_process->profile_manager();
  const base::FilePath path =
      manager->user_data_dir().Append(command.profile_name);
  Profile* profile = manager->GetProfile(path);
  if (!profile) {
    base::Value::Dict fields;
    fields.Set("name", command.profile_name);
    output_->PrintError(command.name, "the profile could not be opened",
                        std::move(fields));
    return;
  }
  SwitchTo(profile, command.name);
}

void BrowserSession::ProfileUse(const Command& command) {
  ProfileManager* manager = g_browser_process->profile_manager();
  const base::FilePath path =
      manager->user_data_dir().Append(command.profile_name);
  Profile* profile = manager->GetProfileByPath(path);
  // A folder without preferences (the logs folder, say) is no profile.
  if (!profile && base::PathExists(path.Append("Preferences"))) {
    profile = manager->GetProfile(path);
  }
  if (!profile) {
    base::Value::Dict fields;
    fields.Set("name", command.profile_name);
    output_->PrintError(command.name,
                        "unknown profile \"" + command.profile_name +
                            "\" (\"profile new " + command.profile_name +
                            "\" creates it)",
                        std::move(fields));
    return;
  }
  SwitchTo(profile, command.name);
}

void BrowserSession::ProfileIncognito(const Command& command) {
  Profile* incognito =
      profile_->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  if (!incognito) {
    output_->PrintError(command.name,
                        "the incognito profile could not be opened");
    return;
  }
  SwitchTo(incognito, command.name);
}

void BrowserSession::SwitchTo(Profile* profile,
                              const std::string& command_name) {
  profile_ = profile;
  // An incognito profile lives in its regular profile's folder, which is what
  // "last used" names.
  g_browser_process->local_state()->SetString(prefs::kProfileLastUsed,
                                              ProfileName(profile));
  Watch(profile);
  OpenToolbar(profile);
  output_->PrintResult(command_name, ProfileDetails(profile));
}

void BrowserSession::Watch(Profile* profile) {
  Profile* original = profile->GetOriginalProfile();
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

base::Value::Dict BrowserSession::ProfileFields(Profile* profile) const {
  base::Value::Dict fields;
  fields.Set("profile", ProfileName(profile));
  fields.Set("incognito", profile->IsOffTheRecord());
  return fields;
}

base::Value::Dict BrowserSession::ProfileDetails(Profile* profile) const {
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

void BrowserSession::Accessor(const Command& command) {
  const bool whole_data = command.type == CommandType::kAccessorData;
  const std::string key = whole_data ? std::string() : command.keys.front();
  base::Thread thread(kAccessorThreadName);
  if (!thread.Start()) {
    output_->PrintError(command.name, "the accessor thread could not start");
    return;
  }
  // The UI loop runs meanwhile, so the accessor's task on the UI thread can
  // answer it.
  std::optional<AccessorAnswer> answer =
      WaitForAnswer<AccessorAnswer>(base::BindOnce(
          [](scoped_refptr<base::SingleThreadTaskRunner> thread_runner,
             bool whole_data, std::string key,
             base::OnceCallback<void(AccessorAnswer)> done) {
            thread_runner->PostTask(
                FROM_HERE,
                base::BindOnce(
                    &AskAccessorOnThread, whole_data, key,
                    base::SingleThreadTaskRunner::GetCurrentDefault(),
                    std::move(done)));
          },
          thread.task_runner(), whole_data, key));
  thread.Stop();

  base::Value::Dict fields;
  fields.Set("thread", kAccessorThreadName);
  if (!whole_data) {
    fields.Set("key", key);
  }
  if (!answer) {
    output_->PrintError(command.name, "the accessor thread did not answer",
                        std::move(fields));
    return;
  }
  fields.Set("answered_on_ui_thread", answer->answered_on_ui_thread);
  fields.Set("found", answer->value.has_value());
  fields.Set(whole_data ? "data" : "value",
             OptionalToValue(std::move(answer->value)));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::RunUntilIdle(const Command& command) {
  RunBrowserUntilIdle();
  output_->PrintResult(command.name, base::Value::Dict());
}

void BrowserSession::Wait(const Command& command) {
  base::RunLoop run_loop;
  base::OneShotTimer timer;
  timer.Start(FROM_HERE, base::Milliseconds(command.wait_ms),
              run_loop.QuitClosure());
  run_loop.Run();
  base::Value::Dict fields;
  fields.Set("ms", static_cast<int>(command.wait_ms));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::Network(const Command& command) {
  if (!network_) {
    output_->PrintError(command.name, "the browser has no network notifier");
    return;
  }
  // Any type but "none" is a connection; the platform's notifier would name
  // its kind.
  network_->OnConnectionChanged(
      command.type == CommandType::kNetworkOffline
          ? net::NetworkChangeNotifier::CONNECTION_NONE
          : net::NetworkChangeNotifier::CONNECTION_UNKNOWN);
  base::Value::Dict fields;
  fields.Set("connection_type",
             net::NetworkChangeNotifier::ConnectionTypeToString(
                 net::NetworkChangeNotifier::GetConnectionType()));
  output_->PrintResult(command.name, std::move(fields));
}

int BrowserSession::IndexOf(content::WebContents* web_contents) const {
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i] && tabs_[i]->contents() == web_contents) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

BrowserSession::Tab* BrowserSession::TabAt(const Command& command) {
  if (static_cast<size_t>(command.tab_index) >= tabs_.size()) {
    base::Value::Dict fields;
    fields.Set("tab", command.tab_index);
    output_->PrintError(
        command.name,
        tabs_.empty() ? std::string("there are no tabs (\"tab new\" opens one)")
                      : "no tab " + base::NumberToString(command.tab_index) +
                            " (tabs 0 to " +
                            base::NumberToString(tabs_.size() - 1) + ")",
        std::move(fields));
    return nullptr;
  }
  return tabs_[static_cast<size_t>(command.tab_index)].get();
}

BrowserSession::Tab* BrowserSession::SelectedTab(const Command& command) {
  if (tabs_.empty()) {
    output_->PrintError(command.name,
                        "there are no tabs (\"tab new\" opens one)");
    return nullptr;
  }
  return tabs_[selected_].get();
}

// One window: the selected tab is shown, the one it replaces is hidden.
void BrowserSession::Select(size_t index) {
  if (index != selected_ && selected_ < tabs_.size()) {
    tabs_[selected_]->contents()->WasHidden();
  }
  selected_ = index;
  tabs_[selected_]->contents()->WasShown();
}

StandInBlockedPage* BrowserSession::PageOf(Tab* tab) const {
  content::WebUI* web_ui = tab->contents()->GetWebUI();
  for (StandInBlockedPage* page : pages_) {
    if (page->web_ui() == web_ui) {
      return page;
    }
  }
  return nullptr;
}

base::Value::Dict BrowserSession::TabFields(size_t index) const {
  content::WebContents* contents = tabs_[index]->contents();
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(index));
  fields.Set("selected", index == selected_);
  fields.Set("profile",
             ProfileName(Profile::FromBrowserContext(
                 contents->GetBrowserContext())));
  fields.Set("url", contents->GetLastCommittedURL().possibly_invalid_spec());
  fields.Set("visibility", VisibilityName(contents->GetVisibility()));
  fields.Set("loading", contents->IsLoading());
  AddReloaderFields(contents, fields);
  if (StandInBlockedPage* page = PageOf(tabs_[index].get())) {
    base::Value::Dict page_fields;
    page_fields.Set("blocked_url", page->blocked_url());
    page_fields.Set("state", page->state());
    fields.Set("blocked_page", std::move(page_fields));
  }
  return fields;
}

void BrowserSession::TabNew(const Command& command) {
  content::WebContents::CreateParams params(profile_);
  tabs_.push_back(std::make_unique<Tab>(
      this, content::WebContents::Create(params)));
  Select(tabs_.size() - 1);
  if (!command.url.empty()) {
    content::NavigationController::LoadURLParams load(GURL(command.url));
    load.transition_type = ui::PAGE_TRANSITION_TYPED;
    tabs_.back()->contents()->GetController().LoadURLWithParams(load);
    RunBrowserUntilIdle();
  }
  output_->PrintResult(command.name, TabFields(tabs_.size() - 1));
}

void BrowserSession::TabSelect(const Command& command) {
  if (!TabAt(command)) {
    return;
  }
  Select(static_cast<size_t>(command.tab_index));
  // What showing the tab sets off (a blocked tab sent to its page) runs now.
  RunBrowserUntilIdle();
  output_->PrintResult(command.name, TabFields(selected_));
}

void BrowserSession::TabVisibility(const Command& command) {
  Tab* tab = TabAt(command);
  if (!tab) {
    return;
  }
  if (command.type == CommandType::kTabHide) {
    tab->contents()->WasHidden();
  } else {
    tab->contents()->WasShown();
  }
  RunBrowserUntilIdle();
  output_->PrintResult(command.name,
                       TabFields(static_cast<size_t>(command.tab_index)));
}

void BrowserSession::TabClose(const Command& command) {
  if (!TabAt(command)) {
    return;
  }
  const size_t index = static_cast<size_t>(command.tab_index);
  base::Value::Dict fields;
  fields.Set("tab", command.tab_index);
  fields.Set("url", tabs_[index]->contents()->GetLastCommittedURL()
                        .possibly_invalid_spec());
  const bool was_selected = index == selected_;
  // Out of the list before it is destroyed: its page's last report looks the
  // tab up.
  std::unique_ptr<Tab> closing = std::move(tabs_[index]);
  tabs_.erase(tabs_.begin() + static_cast<std::ptrdiff_t>(index));
  closing.reset();
  if (!tabs_.empty()) {
    if (was_selected) {
      // The tab before takes the closed one's place, as in a tab strip.
      selected_ = index > 0 ? index - 1 : 0;
      tabs_[selected_]->contents()->WasShown();
    } else if (selected_ > index) {
      --selected_;
    }
  }
  RunBrowserUntilIdle();
  fields.Set("tabs_left", static_cast<int>(tabs_.size()));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::ShowTabs(const Command& command) {
  base::Value::List list;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    list.Append(TabFields(i));
  }
  base::Value::Dict fields;
  fields.Set("tabs", std::move(list));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::Navigate(const Command& command) {
  Tab* tab = SelectedTab(command);
  if (!tab) {
    return;
  }
  content::NavigationController::LoadURLParams load((GURL(command.url)));
  load.transition_type = ui::PageTransitionFromInt(command.transition);
  load.has_user_gesture = command.has_user_gesture;
  if (!command.initiator.empty()) {
    load.initiator_origin = url::Origin::Create(GURL(command.initiator));
    load.is_renderer_initiated = true;
  }
  for (const std::string& redirect : command.redirects) {
    load.simulated_redirects.emplace_back(redirect);
  }
  tab->TakeFinished();
  base::WeakPtr<content::NavigationHandle> handle =
      tab->contents()->GetController().LoadURLWithParams(load);
  if (!handle) {
    output_->PrintError(command.name, "the tab refused the load");
    return;
  }
  // The navigation's steps, and what they set off (the blocked page's load
  // and its script), run until the browser is idle.
  RunBrowserUntilIdle();
  base::Value::List finished = tab->TakeFinished();
  base::Value::Dict fields;
  base::Value::List then;
  for (base::Value& navigation : finished) {
    if (!fields.Find("navigation")) {
      fields.Set("navigation", std::move(navigation));
    } else {
      then.Append(std::move(navigation));
    }
  }
  fields.Set("then", std::move(then));
  fields.Set("tab_state", TabFields(selected_));
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::PageConnect(const Command& command) {
  Tab* tab = SelectedTab(command);
  if (!tab) {
    return;
  }
  StandInBlockedPage* page = PageOf(tab);
  if (!page) {
    output_->PrintError(command.name,
                        "the selected tab shows no blocked page");
    return;
  }
  if (!page->Connect()) {
    base::Value::Dict fields;
    fields.Set("state", page->state());
    output_->PrintError(command.name,
                        "the connect button is disabled (state \"" +
                            page->state() + "\")",
                        std::move(fields));
    return;
  }
  RunBrowserUntilIdle();
  output_->PrintResult(command.name, TabFields(selected_));
}

void BrowserSession::PageState(const Command& command) {
  Tab* tab = SelectedTab(command);
  if (!tab) {
    return;
  }
  StandInBlockedPage* page = PageOf(tab);
  if (!page) {
    base::Value::Dict fields;
    fields.Set("url", tab->contents()->GetLastCommittedURL()
                          .possibly_invalid_spec());
    output_->PrintError(command.name,
                        "the selected tab shows no blocked page",
                        std::move(fields));
    return;
  }
  base::Value::Dict fields;
  fields.Set("tab", static_cast<int>(selected_));
  fields.Set("loaded", page->loaded());
  fields.Set("blocked_url", page->blocked_url());
  fields.Set("state", page->state());
  fields.Set("connect_enabled", page->loaded() && page->state() == "idle");
  fields.Set("redirect_requested", page->redirect_requested());
  output_->PrintResult(command.name, std::move(fields));
}

void BrowserSession::OnThrottleDecision(
    content::NavigationHandle& handle,
    const content::NavigationThrottleDecision& decision) {
  const int index = IndexOf(handle.GetWebContents());
  if (index >= 0) {
    tabs_[static_cast<size_t>(index)]->OnThrottleDecision(handle, decision);
  }
}

void BrowserSession::OnBlockedPage(StandInBlockedPage* page,
                                   const std::string& what,
                                   base::Value::Dict details) {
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
