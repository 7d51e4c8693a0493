// The commands of the built-in extension's storage and of the configuration
// that follows it: "extension set|remove|get" act as the extension itself on
// its local storage, "config", "newtab" and "pinned" show what the current
// profile makes of it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/search/search.h"
#include "chrome/browser/ui/extensions/extension_context_menu_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "components/prefs/pref_service.h"
#include "extensions/browser/api/storage/storage_area_namespace.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/zelk_extension.h"

namespace zelk::shell {
namespace {

// Implements a set of shell commands and adds them to the command table; each handler takes the
// session and the parsed command and ends by printing exactly one result or one error. The storage
// handlers share a path: look up the extension and the storage front end, start an asynchronous
// call, block on it through WaitForAnswer, then print the answer with the profile fields. The
// other handlers read the configuration, the new tab details or the toolbar model directly. No
// state is kept here between commands, since everything is looked up again from session.profile().
const extensions::Extension* FindZelkExtension(Profile* profile) {
  extensions::ExtensionRegistry* registry =
      extensions::ExtensionRegistry::Get(profile);
  // EVERYTHING also matches an extension that is disabled, terminated or blocked, so a non-null
  // result means installed, not running.
  return registry
             ? registry->GetExtensionById(
                   kZelkExtensionId, extensions::ExtensionRegistry::EVERYTHING)
             : nullptr;
}

// The built-in extension and the storage front end of the current profile;
// prints why not and returns false when either is missing.
bool FindZelkStorage(BrowserSession& session,
                     const Command& command,
                     const extensions::Extension** extension,
                     extensions::StorageFrontend** frontend) {
  *extension = FindZelkExtension(session.profile());
  *frontend = extensions::StorageFrontend::Get(session.profile());
  // Both out parameters are written before this test, so after a false return one of them may
  // still be non-null. Callers have to go by the return value.
  if (*extension && *frontend) {
    return true;
  }
  // A missing extension takes precedence: when both are missing, only the "not installed" message
  // is printed.
  session.output().PrintError(
      command.name, *extension ? "the profile has no extension storage"
                               : "the built-in extension is not installed "
                                 "in this profile");
  return false;
}

// Prints the answer to a write or a removal of the extension's storage.
void PrintStorageAnswer(
    ShellOutput& output,
    const Command& command,
    const std::optional<extensions::StorageFrontend::ResultStatus>& status,
    std::string_view failure,
    base::Value::Dict fields) {
  // Three outcomes are kept apart: an empty optional means that no answer came, a status without
  // success means the storage refused, and the rest is success. The fields go out in each case, so
  // an error still names the keys it was about.
  if (!status) {
    output.PrintError(command.name, "no answer from the extension storage",
                      std::move(fields));
  } else if (!status->success) {
    // The storage's own error text wins, and the caller's text fills in only when there is none.
    // The explicit std::string is needed because a string_view does not convert to it implicitly.
    output.PrintError(command.name,
                      status->error.value_or(std::string(failure)),
                      std::move(fields));
  } else {
    output.PrintResult(command.name, std::move(fields));
  }
}

// Turns an absent value into a NONE value, the null of base::Value. An absent value and a stored
// null therefore look the same afterwards, and a caller that cares must report presence
// separately. The parameter is taken by value because base::Value can be moved but not copied.
base::Value OptionalToValue(std::optional<base::Value> value) {
  return value ? std::move(*value) : base::Value();
}

// Keeps order and duplicates: {"b", "a", "b"} becomes a list of three strings in that order.
base::Value::List ToList(const std::vector<std::string>& items) {
  base::Value::List list;
  for (const std::string& item : items) {
    list.Append(item);
  }
  return list;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new state. The return after it covers a value that matches no case.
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

// Each key repeats the name of the Config getter it is read from. The reference requires an
// existing configuration, so ShowConfig calls this only after its null test.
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

// Collects all pairs into one dictionary and hands it over in a single Set call. The answer is for
// the write as a whole, with no result per key.
void ExtensionSet(BrowserSession& session, const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(session, command, &extension, &frontend)) {
    return;
  }
  base::Value::Dict values;
  base::Value::List keys;
  // The dictionary keeps the last value of a repeated key while the list records each occurrence:
  // pairs a=1, b=2, a=3 would write {a: 3, b: 2} and print the keys a, b, a. Clone is needed
  // because the pair is const and base::Value cannot be copied.
  for (const auto& [key, value] : command.args.GetPairs("values")) {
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
            // The extension is bound as a scoped_refptr, which holds its own reference in case it
            // is unloaded before the callback runs. The front end is bound as a plain pointer and
            // must still be valid at that point. WaitForAnswer supplies the last argument, done,
            // whose call delivers the status.
            frontend->Set(std::move(extension),
                          extensions::StorageAreaNamespace::kLocal,
                          std::move(values), std::move(done));
          },
          frontend, scoped_refptr<const extensions::Extension>(extension),
          std::move(values)));
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  fields.Set("keys", std::move(keys));
  PrintStorageAnswer(session.output(), command, status, "write failed",
                     std::move(fields));
}

// Follows the same steps as ExtensionSet, with a list of keys in place of values. Whether a key
// exists is not checked beforehand, so the printed keys are those asked for, not those found and
// removed.
void ExtensionRemove(BrowserSession& session, const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(session, command, &extension, &frontend)) {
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
          command.args.GetList("keys")));
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  fields.Set("keys", ToList(command.args.GetList("keys")));
  PrintStorageAnswer(session.output(), command, status, "remove failed",
                     std::move(fields));
}

// Reads through the same lookup and wait as the writing commands, but handles the answer itself
// because the status here is nested in a GetResult that also carries the data.
void ExtensionGet(BrowserSession& session, const Command& command) {
  const extensions::Extension* extension = nullptr;
  extensions::StorageFrontend* frontend = nullptr;
  if (!FindZelkStorage(session, command, &extension, &frontend)) {
    return;
  }
  // An empty optional asks for the whole storage, which is different from an empty vector, a
  // request for no keys. With a key given, the vector holds just that one.
  std::optional<std::vector<std::string>> keys;
  if (command.args.Has("key")) {
    keys = std::vector<std::string>{command.args.GetText("key")};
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
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  // This test has to come first, since the status below is read through the optional.
  if (!result) {
    session.output().PrintError(command.name,
                                "no answer from the extension storage",
                                std::move(fields));
    return;
  }
  if (!result->status.success) {
    session.output().PrintError(command.name,
                                result->status.error.value_or("read failed"),
                                std::move(fields));
    return;
  }
  // A successful answer without data counts as an empty dictionary, so a single key is then
  // reported as not found rather than as an error.
  base::Value::Dict data =
      result->data ? std::move(*result->data) : base::Value::Dict();
  if (!command.args.Has("key")) {
    fields.Set("data", std::move(data));
  } else {
    const std::string& key = command.args.GetText("key");
    // Extract moves the value out of the dictionary, which saves a clone, and gives an empty
    // optional when the key is absent.
    std::optional<base::Value> value = data.Extract(key);
    fields.Set("key", key);
    // Tells a stored null from a missing key: the first prints found true with a null value, the
    // second found false with a null value.
    fields.Set("found", value.has_value());
    fields.Set("value", OptionalToValue(std::move(value)));
  }
  session.output().PrintResult(command.name, std::move(fields));
}

// A profile without a configuration is a normal result, not an error: "config" is then false and
// the keys set inside the block below are left out.
void ShowConfig(BrowserSession& session, const Command& command) {
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  Config* config = ConfigurationManager::get_config(session.profile());
  fields.Set("config", config != nullptr);
  if (config) {
    fields.Set("loaded", config->is_loaded());
    fields.Set("listening", config->is_listening());
    std::optional<base::Value::Dict> data = config->get_extension_data();
    // No extension data prints as null, while data that is present but empty prints as an empty
    // dictionary. The cached URL below makes the same distinction between null and an empty
    // string.
    fields.Set("data", data ? base::Value(std::move(*data)) : base::Value());
    fields.Set("policy", PolicyFields(*config));
    std::optional<std::string> new_tab = config->cached_new_tab_page_url();
    fields.Set("cached_new_tab_page_url",
               new_tab ? base::Value(*new_tab) : base::Value());
  }
  session.output().PrintResult(command.name, std::move(fields));
}

// Prints the state next to the URL because the URL alone does not tell how it was arrived at, for
// instance that the profile is incognito or the configured page was blocked.
void ShowNewTab(BrowserSession& session, const Command& command) {
  const search::NewTabURLDetails details =
      search::NewTabURLDetails::ForProfile(session.profile());
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  fields.Set("url", details.url.spec());
  fields.Set("state", NewTabUrlStateName(details.state));
  session.output().PrintResult(command.name, std::move(fields));
}

// Puts three views of pinning side by side: the stored preference, the toolbar model and the
// extension's context menu. Comparing them shows at which step a pin is lost.
void ShowPinned(BrowserSession& session, const Command& command) {
  base::Value::Dict fields = BrowserSession::ProfileFields(session.profile());
  // The stored list belongs to the regular profile; its incognito profile
  // shows what the regular one stores.
  fields.Set("stored", session.profile()
                           ->GetOriginalProfile()
                           ->GetPrefs()
                           ->GetList(extensions::pref_names::kPinnedExtensions)
                           .Clone());

  ToolbarActionsModel* model = ToolbarActionsModel::Get(session.profile());
  // The stored list is already in the fields, so the error for a profile without a toolbar model
  // still prints it.
  if (!model) {
    session.output().PrintError(command.name, "the profile has no toolbar",
                                std::move(fields));
    return;
  }
  // Until the model is initialized its lists can be empty or incomplete, so read them together
  // with this flag.
  fields.Set("actions_initialized", model->actions_initialized());
  fields.Set("pinned_actions", ToList(model->pinned_action_ids()));
  base::Value::List actions;
  // The entries carry only flags, so the order of the pins has to be taken from "pinned_actions":
  // with pins b, a that list reads b, a, while here both just have pinned true.
  for (const ToolbarActionsModel::ActionId& id : model->action_ids()) {
    base::Value::Dict action;
    action.Set("id", id);
    action.Set("pinned", model->IsActionPinned(id));
    action.Set("force_pinned", model->IsActionForcePinned(id));
    actions.Append(std::move(action));
  }
  fields.Set("actions", std::move(actions));

  // The built-in extension gets its own entry even when the model holds no action for it. The loop
  // above would then leave it out, whereas here has_action is false.
  base::Value::Dict zelk_extension;
  zelk_extension.Set("id", kZelkExtensionId);
  zelk_extension.Set("has_action", model->HasAction(kZelkExtensionId));
  zelk_extension.Set("pinned", model->IsActionPinned(kZelkExtensionId));
  zelk_extension.Set("force_pinned",
                     model->IsActionForcePinned(kZelkExtensionId));
  if (const extensions::Extension* extension =
          FindZelkExtension(session.profile())) {
    // The menu is built only to be queried and is never shown; it goes away at the end of this
    // block. Its constructor needs the extension, so without one both toggle fields are absent.
    extensions::ExtensionContextMenuModel menu(
        extension, session.profile(), /*can_show_icon_in_toolbar=*/true,
        extensions::ExtensionContextMenuModel::ContextMenuSource::
            kToolbarAction);
    const int toggle = extensions::ExtensionContextMenuModel::TOGGLE_VISIBILITY;
    // The label is looked up by position but the enabled state by command id, hence both are
    // needed. If the menu has no such item, the fields are left out rather than set to false.
    if (std::optional<size_t> index = menu.GetIndexOfCommandId(toggle)) {
      // Menu labels are UTF-16, while base::Value strings have to be UTF-8.
      zelk_extension.Set("pin_toggle_label",
                         base::UTF16ToUTF8(menu.GetLabelAt(*index)));
      zelk_extension.Set("pin_toggle_enabled", menu.IsCommandIdEnabled(toggle));
    }
  }
  fields.Set("zelk_extension", std::move(zelk_extension));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

// Connects command words to the handlers above, which are otherwise unreachable from outside
// because they sit in the unnamed namespace. The argument names "values", "keys" and "key" are the
// same strings the handlers pass to command.args, so both sides must change together.
void RegisterConfigurationCommands(CommandTable& table) {
  table.AddGroup(
      {.word = "extension", .usage = CommandGroup::Usage::kVerbList});
  table.Add({
      .name = "extension set",
      .args = {JsonPairsArg("values")},
      .help = "the built-in extension writes the values into its local "
              "storage, in one change",
      .handler = &ExtensionSet,
  });
  table.Add({
      .name = "extension remove",
      .args = {WordsArg("keys", "KEY")},
      .help = "the built-in extension removes the keys from its local "
              "storage, in one change",
      .handler = &ExtensionRemove,
  });
  // The key is optional, which is why ExtensionGet asks Has before it calls GetText.
  table.Add({
      .name = "extension get",
      .args = {Optional(WordArg("key", "KEY"))},
      .help = "the built-in extension reads its local storage (all of it, or "
              "one key)",
      .handler = &ExtensionGet,
  });
  // This command and the two after it declare no arguments, and their handlers use the command
  // only for its name.
  table.Add({
      .name = "config",
      .help = "the current profile's configuration: loaded, listening, "
              "extension data, policy booleans",
      .handler = &ShowConfig,
  });
  table.Add({
      .name = "newtab",
      .help = "the URL a new tab of the current profile resolves to",
      .handler = &ShowNewTab,
  });
  table.Add({
      .name = "pinned",
      .help = "the stored pinned list, the pinned and force-pinned actions, "
              "the pin toggle",
      .handler = &ShowPinned,
  });
}

}  // namespace zelk::shell
