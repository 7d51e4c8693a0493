// The commands of preferences: setting and reading a preference of local
// state or of the current profile ("pref set|get"), as the user (the user
// layer) or as the administrator's policy ("managed", the profile's managed
// layer), so a session can set what the platform's policies set.
#include <string>
#include <string_view>
#include <utility>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/value_map_pref_store.h"
#include "shell/browser_idle.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"

namespace zelk::shell {
namespace {

// Where a preference is registered: the current profile's preferences first,
// then local state; null store when neither knows it.
struct FoundPref {
  // Null when no store registers the name; `store` is then null too.
  PrefService* service = nullptr;
  // Points to a string literal, so it needs no owner.
  const char* store = nullptr;
};

// Chooses the article by the first letter alone, which suits the type names of base::Value:
// "integer" gives "an integer", "string" gives "a string".
std::string WithArticle(const std::string& type_name) {
  const bool vowel =
      !type_name.empty() &&
      std::string_view("aeiou").find(type_name[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + type_name;
}

// A name registered in both places resolves to the profile's preference, so local state is reached
// only for names the profile does not know. Callers pass the result to ReportUnknown before they
// use its service.
FoundPref FindPref(BrowserSession& session, const std::string& name) {
  PrefService* profile_prefs = session.profile()->GetPrefs();
  if (profile_prefs->FindPreference(name)) {
    return {profile_prefs, "profile"};
  }
  PrefService* local_state = g_browser_process->local_state();
  if (local_state && local_state->FindPreference(name)) {
    return {local_state, "local_state"};
  }
  return {};
}

// Needs a found preference: neither the service nor the lookup is checked here. "value" is the one
// in effect after all layers are weighed, and "managed" and "default" tell which layer it came
// from. The value is cloned because the preference service keeps its own.
base::Value::Dict PrefFields(const FoundPref& found, const std::string& name) {
  const PrefService::Preference* pref = found.service->FindPreference(name);
  base::Value::Dict fields;
  fields.Set("name", name);
  fields.Set("store", found.store);
  fields.Set("type", base::Value::GetTypeName(pref->GetType()));
  fields.Set("value", pref->GetValue()->Clone());
  fields.Set("managed", pref->IsManaged());
  fields.Set("default", pref->IsDefaultValue());
  return fields;
}

// Returns true when it has printed the error, and the handler must then return without printing a
// second answer. False means that `found.service` is set.
bool ReportUnknown(BrowserSession& session,
                   const Command& command,
                   const FoundPref& found,
                   const std::string& name) {
  if (found.service) {
    return false;
  }
  base::Value::Dict fields;
  fields.Set("name", name);
  session.output().PrintError(
      command.name,
      "unknown preference \"" + name +
          "\" (neither the current profile nor local state registers it)",
      std::move(fields));
  return true;
}

// Everything that can be refused is checked before anything is written: the name, the JSON, the
// type and, with "managed", the layer. A refused command therefore leaves the preference as it
// was.
void PrefSet(BrowserSession& session, const Command& command) {
  const std::string& name = command.args.GetText("name");
  const FoundPref found = FindPref(session, name);
  if (ReportUnknown(session, command, found, name)) {
    return;
  }
  base::Value::Dict fields;
  fields.Set("name", name);
  // A string preference needs its quotes: "abc" with them is JSON, the bare word abc is not.
  std::optional<base::Value> value =
      base::JSONReader::Read(command.args.GetText("value"));
  if (!value) {
    session.output().PrintError(
        command.name, "the value is not JSON: " + command.args.GetText("value"),
        std::move(fields));
    return;
  }
  // The types must match exactly, without conversion. For a preference of type double the value 1
  // is parsed as an integer and refused with "takes a double, not an integer".
  const base::Value::Type type = found.service->FindPreference(name)->GetType();
  if (value->type() != type) {
    session.output().PrintError(
        command.name,
        "\"" + name + "\" takes " +
            WithArticle(base::Value::GetTypeName(type)) + ", not " +
            WithArticle(base::Value::GetTypeName(value->type())),
        std::move(fields));
    return;
  }
  // Comparing the services tells whether the name was found in the profile or in local state. The
  // policy store is taken from the original profile, so an incognito session writes to the store
  // of the regular profile behind it. The cast is unchecked and relies on that original profile
  // being a ProfileImpl.
  if (command.args.GetFlag("managed")) {
    ProfileImpl* profile =
        found.service == session.profile()->GetPrefs()
            ? static_cast<ProfileImpl*>(session.profile()->GetOriginalProfile())
            : nullptr;
    if (!profile) {
      session.output().PrintError(
          command.name,
          "local state has no managed layer here; only the profile's "
          "preferences can be managed",
          std::move(fields));
      return;
    }
    // Goes past the preference service, straight into the store of the managed layer, whose values
    // win over the user's.
    profile->policy_pref_store()->SetValue(name, std::move(*value), 0);
  } else {
    // Writes the user layer only. If policy also sets this preference, the policy's value stays in
    // effect.
    found.service->Set(name, *value);
  }
  // What follows the preference (a window's commands) catches up now.
  RunBrowserUntilIdle();
  // The preference is looked up again rather than echoing the input, so the answer shows what is
  // now in effect. Setting a managed preference as the user prints the policy's value with
  // "managed" true.
  session.output().PrintResult(command.name, PrefFields(found, name));
}

void PrefGet(BrowserSession& session, const Command& command) {
  const std::string& name = command.args.GetText("name");
  const FoundPref found = FindPref(session, name);
  if (ReportUnknown(session, command, found, name)) {
    return;
  }
  session.output().PrintResult(command.name, PrefFields(found, name));
}

}  // namespace

// The value is a single word argument, which is why its JSON may hold no spaces: [1,2] fits, [1,
// 2] does not.
void RegisterPrefCommands(CommandTable& table) {
  table.Add({
      .name = "pref set",
      .args = {WordArg("name", "NAME"), WordArg("value", "JSON"),
               FlagArg("managed")},
      .help = "sets the preference NAME of the current profile or local state "
              "to JSON (no spaces), as the user or, with managed, as policy "
              "(profile preferences only)",
      .handler = &PrefSet,
  });
  table.Add({
      .name = "pref get",
      .args = {WordArg("name", "NAME")},
      .help = "the value of the preference NAME, where it comes from and its "
              "type",
      .handler = &PrefGet,
  });
}

}  // namespace zelk::shell
