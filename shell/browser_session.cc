#include "shell/browser_session.h"

#include <sys/types.h>

#include <cstdlib>
#include <utility>

#include "base/check.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_runner.h"
#include "base/timer/timer.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_thread.h"
#include "shell/browser_idle.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"

namespace zelk::shell {

namespace {

std::string ProfileName(Profile* profile) {
  return profile->GetOriginalProfile()->GetBaseName().value();
}

}  // namespace

BrowserSession::BrowserSession(ShellOutput* output, FILE* input)
    : output_(output), input_(input) {}

BrowserSession::~BrowserSession() = default;

void BrowserSession::Run() {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  profile_ = ProfileManager::GetLastUsedProfileIfLoaded();
  CHECK(profile_) << "The browser started without its profile";

  base::Value::Dict fields = ProfileFields(profile_);
  fields.Set("user_data_dir",
             g_browser_process->profile_manager()->user_data_dir().value());
  output_->PrintEvent("browser_started", std::move(fields));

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
  return Execute(*parsed.command);
}

bool BrowserSession::Execute(const Command& command) {
  switch (command.type) {
    case CommandType::kExtensionSet:
    case CommandType::kExtensionRemove:
    case CommandType::kExtensionGet:
    case CommandType::kConfig:
    case CommandType::kNewTab:
    case CommandType::kPinned:
    case CommandType::kAccessorValue:
    case CommandType::kAccessorData:
      // The extension system and the configuration join this browser later.
      output_->PrintError(command.name, "not available yet");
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
    case CommandType::kRun:
      RunUntilIdle(command);
      break;
    case CommandType::kWait:
      Wait(command);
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
  output_->PrintResult(command_name, ProfileFields(profile));
}

base::Value::Dict BrowserSession::ProfileFields(Profile* profile) const {
  base::Value::Dict fields;
  fields.Set("profile", ProfileName(profile));
  fields.Set("incognito", profile->IsOffTheRecord());
  fields.Set("path", profile->GetPath().value());
  return fields;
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

}  // namespace zelk::shell
