// Arbitrary lines through the shell's command table. Every line must be
// exactly one of: nothing to run, a command, or a refusal that says why; a
// parsed command must be its entry's, and hold what its grammar needs, within
// its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "url/gurl.h"

namespace {

using zelk::shell::ArgSpec;
using zelk::shell::CommandArgs;

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The value of `spec` in `args` is what its kind promises.
void CheckArgument(const ArgSpec& spec, const CommandArgs& args) {
  using Kind = ArgSpec::Kind;
  if (spec.is_positional() && !spec.optional) {
    Require(args.Has(spec.name));
  }
  if (!args.Has(spec.name)) {
    return;
  }
  switch (spec.kind) {
    case Kind::kWord:
      Require(!args.GetText(spec.name).empty());
      break;
    case Kind::kWords:
      Require(!args.GetList(spec.name).empty());
      break;
    case Kind::kJsonPairs:
      Require(!args.GetPairs(spec.name).empty());
      break;
    case Kind::kInteger:
      Require(args.GetInt(spec.name) >= spec.min &&
              args.GetInt(spec.name) <= spec.max);
      break;
    case Kind::kUrl:
      // Canonical: it reads back as itself.
      Require(GURL(args.GetText(spec.name)).spec() == args.GetText(spec.name));
      break;
    case Kind::kChoice: {
      const int index = args.GetInt(spec.name);
      Require(index >= 0 && static_cast<size_t>(index) < spec.choices.size() &&
              spec.choices[static_cast<size_t>(index)] ==
                  args.GetText(spec.name));
      break;
    }
    case Kind::kUrlOption:
    case Kind::kOriginOption:
      for (const std::string& value :
           spec.repeated ? args.GetList(spec.name)
                         : std::vector<std::string>{args.GetText(spec.name)}) {
        const GURL url(value);
        Require(spec.kind == Kind::kUrlOption
                    ? url.spec() == value
                    : url.is_valid() && url.has_host());
      }
      break;
    case Kind::kFlag:
      Require(args.GetFlag(spec.name));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const zelk::shell::CommandTable& table =
      zelk::shell::BrowserSession::Commands();
  const zelk::shell::ParseResult result = table.Parse(line);
  const int outcomes = (result.empty ? 1 : 0) + (result.command ? 1 : 0) +
                       (!result.error.empty() ? 1 : 0);
  Require(outcomes == 1);
  if (!result.command) {
    return 0;
  }
  const zelk::shell::Command& command = *result.command;
  const zelk::shell::CommandEntry* entry = table.Find(command.name);
  Require(entry && command.handler == entry->handler);
  for (const ArgSpec& spec : entry->args) {
    CheckArgument(spec, command.args);
  }
  if (entry->validate) {
    Require(entry->validate(command.args).empty());
  }

  // What the browser relies on most, whatever the grammar declares.
  const CommandArgs& args = command.args;
  if (command.name == "extension set") {
    Require(!args.GetPairs("values").empty());
  } else if (command.name == "extension remove") {
    Require(!args.GetList("keys").empty());
  } else if (command.name == "accessor value") {
    Require(!args.GetText("key").empty());
  } else if (command.name == "profile new" || command.name == "profile use") {
    // A profile name stays one folder directly inside the user data
    // directory.
    const std::string& name = args.GetText("name");
    Require(zelk::shell::IsValidProfileName(name) &&
            name.find('/') == std::string::npos);
  } else if (command.name == "wait") {
    // A typo must not hang a session for more than ten minutes.
    Require(args.GetInt("ms") >= 0 && args.GetInt("ms") <= 10 * 60 * 1000);
  }
  return 0;
}
