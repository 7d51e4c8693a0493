// The commands of profiles: opening and switching profiles ("profile
// new|use|incognito") and asking the last-used profile's configuration from
// another thread ("accessor value|data"), as the browser's other threads do.
#include <optional>
#include <string>
#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "base/strings/string_util.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "content/public/browser/browser_thread.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"
#include "zelk/configuration_manager.h"

namespace zelk::shell {
namespace {

// The limit is also written out in the message of CheckProfileName; the two must change together.
constexpr size_t kMaxProfileNameLength = 64;
// Names the thread and is also printed as "thread" in the accessor commands' answers.
constexpr char kAccessorThreadName[] = "ZelkShellAccessor";

// An empty string accepts the name; anything else is the error text. The text spells out the rules
// of IsValidProfileName, so a change there needs one here.
std::string CheckProfileName(const CommandArgs& args) {
  const std::string& name = args.GetText("name");
  if (IsValidProfileName(name)) {
    return std::string();
  }
  return "invalid profile name \"" + name +
         "\" (letters, digits, '.', '_' and '-'; not \".\" or \"..\"; at most "
         "64 characters)";
}

// What another thread got from the waiting accessors.
struct AccessorAnswer {
  // Empty when the accessor had nothing to give, which AskAccessor prints as "found" false.
  std::optional<base::Value> value;
  // Tells whether the accessor was called on the UI thread, not where its answer was worked out.
  // It is false when the call really came from the accessor thread.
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
    // The data comes as a dictionary and is wrapped in a base::Value, so both kinds of question
    // share one answer field. Without data the field stays empty.
    if (std::optional<base::Value::Dict> data =
            ConfigurationManager::get_extension_data()) {
      answer.value = base::Value(std::move(*data));
    }
  } else {
    answer.value = ConfigurationManager::get_extension_value(key);
  }
  // The reply belongs to the wait on the UI thread, so it is posted there instead of being run on
  // this thread.
  ui->PostTask(FROM_HERE, base::BindOnce(std::move(reply), std::move(answer)));
}

// Loads the profile, creating its folder if there is none, and makes it the session's current one.
// The name has passed CheckProfileName, so it holds no separator and the path is a direct child of
// the user data directory.
void ProfileNew(BrowserSession& session, const Command& command) {
  ProfileManager* manager = g_browser_process->profile_manager();
  const std::string& name = command.args.GetText("name");
  const base::FilePath path = manager->user_data_dir().Append(name);
  Profile* profile = manager->GetProfile(path);
  if (!profile) {
    base::Value::Dict fields;
    fields.Set("name", name);
    session.output().PrintError(command.name, "the profile could not be opened",
                                std::move(fields));
    return;
  }
  session.SwitchTo(profile, command.name);
}

// Unlike ProfileNew, this must not create a profile for a mistyped name. It first looks among the
// loaded profiles, then on the disk, and opens from the disk only a folder that holds a
// "Preferences" file.
void ProfileUse(BrowserSession& session, const Command& command) {
  ProfileManager* manager = g_browser_process->profile_manager();
  const std::string& name = command.args.GetText("name");
  const base::FilePath path = manager->user_data_dir().Append(name);
  // Finds only profiles that are already loaded and never creates one; null here does not yet mean
  // that the profile is unknown.
  Profile* profile = manager->GetProfileByPath(path);
  // A folder without preferences (the logs folder, say) is no profile.
  if (!profile && base::PathExists(path.Append("Preferences"))) {
    profile = manager->GetProfile(path);
  }
  if (!profile) {
    base::Value::Dict fields;
    fields.Set("name", name);
    session.output().PrintError(command.name,
                                "unknown profile \"" + name +
                                    "\" (\"profile new " + name +
                                    "\" creates it)",
                                std::move(fields));
    return;
  }
  session.SwitchTo(profile, command.name);
}

// Tries the real incognito profile first. Only a session on a regular profile falls back to the
// inspection profile; one already off the record gets the error.
void ProfileIncognito(BrowserSession& session, const Command& command) {
  Profile* incognito =
      session.profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  if (!incognito && !session.profile()->IsOffTheRecord()) {
    // The incognito gate refused: the session still shows what a profile off
    // the record is like, in one that is not the incognito profile and so
    // opens no incognito window.
    incognito = session.InspectionOffTheRecordProfile(session.profile());
  }
  if (!incognito) {
    session.output().PrintError(command.name,
                                "the incognito profile could not be opened");
    return;
  }
  session.SwitchTo(incognito, command.name);
}

// Asks for the whole extension data, or for the value of `key`.
void AskAccessor(BrowserSession& session,
                 const Command& command,
                 bool whole_data,
                 const std::string& key) {
  // The thread lives for this one question. Its task runner exists only once Start has succeeded,
  // so the check comes before the runner is used below.
  base::Thread thread(kAccessorThreadName);
  if (!thread.Start()) {
    session.output().PrintError(command.name,
                                "the accessor thread could not start");
    return;
  }
  // The UI loop runs meanwhile, so the accessor's task on the UI thread can
  // answer it.
  std::optional<AccessorAnswer> answer =
      WaitForAnswer<AccessorAnswer>(base::BindOnce(
          [](scoped_refptr<base::SingleThreadTaskRunner> thread_runner,
             bool whole_data, std::string key,
             base::OnceCallback<void(AccessorAnswer)> done) {
            // This function runs on the UI thread, so the current default runner taken here is the
            // UI thread's. Taken inside AskAccessorOnThread it would be the accessor thread's own,
            // and the reply would never leave that thread.
            thread_runner->PostTask(
                FROM_HERE,
                base::BindOnce(
                    &AskAccessorOnThread, whole_data, key,
                    base::SingleThreadTaskRunner::GetCurrentDefault(),
                    std::move(done)));
          },
          thread.task_runner(), whole_data, key));
  // Stop joins the thread and blocks the UI thread while it does. It therefore comes after the
  // wait, during which the UI loop could still run the accessor's task.
  thread.Stop();

  base::Value::Dict fields;
  fields.Set("thread", kAccessorThreadName);
  if (!whole_data) {
    fields.Set("key", key);
  }
  // An empty `answer` means that the thread did not reply in time or at all; an answer with an
  // empty `value` is a normal result and is printed below. The error still carries the thread and,
  // for a single value, the key.
  if (!answer) {
    session.output().PrintError(
        command.name, "the accessor thread did not answer", std::move(fields));
    return;
  }
  fields.Set("answered_on_ui_thread", answer->answered_on_ui_thread);
  // Tells a key that has no value from one whose value is null, since both print a null "value".
  fields.Set("found", answer->value.has_value());
  // The result is named after the question: "data" for the whole dictionary, "value" for one key.
  fields.Set(whole_data ? "data" : "value",
             answer->value ? std::move(*answer->value) : base::Value());
  session.output().PrintResult(command.name, std::move(fields));
}

void AccessorValue(BrowserSession& session, const Command& command) {
  AskAccessor(session, command, /*whole_data=*/false,
              command.args.GetText("key"));
}

// The key is neither read nor printed when the whole data is asked for.
void AccessorData(BrowserSession& session, const Command& command) {
  AskAccessor(session, command, /*whole_data=*/true, std::string());
}

}  // namespace

// Keeps a name usable as one folder directly under the user data directory. "." and ".." consist
// of allowed characters, so the loop below would pass them; they are refused by name because they
// would lead to the directory itself or its parent.
bool IsValidProfileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxProfileNameLength || name == "." ||
      name == "..") {
    return false;
  }
  // Only ASCII passes, and a separator does not: "Work_2.old" is valid, "a/b" fails at the slash
  // and "a b" at the space. The bytes of an accented letter in UTF-8 fail as well.
  for (const char c : name) {
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '.' &&
        c != '_' && c != '-') {
      return false;
    }
  }
  return true;
}

// Both commands that take a profile name share CheckProfileName, as their handlers append the name
// to a path without checking it again.
void RegisterProfileCommands(CommandTable& table) {
  table.Add({
      .name = "profile new",
      .args = {WordArg("name", "NAME")},
      .validate = &CheckProfileName,
      .help = "opens (creating if needed) the profile NAME and makes it the "
              "last used",
      .handler = &ProfileNew,
  });
  table.Add({
      .name = "profile use",
      .args = {WordArg("name", "NAME")},
      .validate = &CheckProfileName,
      .help = "switches to the existing profile NAME and makes it the last "
              "used",
      .handler = &ProfileUse,
  });
  table.Add({
      .name = "profile incognito",
      .help = "opens the incognito profile of the current profile",
      .handler = &ProfileIncognito,
  });

  // Declares the "accessor" word with its own handling of usage and unknown verbs, for the two
  // commands that follow.
  table.AddGroup({.word = "accessor",
                  .usage = CommandGroup::Usage::kCommands,
                  .unknown_verb = CommandGroup::UnknownVerb::kUsageOnly});
  table.Add({
      .name = "accessor value",
      .args = {WordArg("key", "KEY")},
      .help = "asks for the last-used profile's value of KEY from another "
              "thread",
      .handler = &AccessorValue,
  });
  table.Add({
      .name = "accessor data",
      .help = "asks for the last-used profile's extension data from another "
              "thread",
      .handler = &AccessorData,
  });
}

}  // namespace zelk::shell
