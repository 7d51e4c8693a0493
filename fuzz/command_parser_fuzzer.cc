// Arbitrary lines through the shell's command parser. Every line must be
// exactly one of: nothing to run, a command, or a refusal that says why; a
// parsed command must hold what its kind needs, within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/command_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const zelk::shell::ParseResult result = zelk::shell::ParseCommand(line);
  const int outcomes = (result.empty ? 1 : 0) + (result.command ? 1 : 0) +
                       (!result.error.empty() ? 1 : 0);
  if (outcomes != 1) {
    std::abort();
  }
  if (!result.command) {
    return 0;
  }
  const zelk::shell::Command& command = *result.command;
  using zelk::shell::CommandType;
  switch (command.type) {
    case CommandType::kExtensionSet:
      if (command.values.empty()) {
        std::abort();
      }
      break;
    case CommandType::kExtensionRemove:
    case CommandType::kAccessorValue:
      if (command.keys.empty()) {
        std::abort();
      }
      break;
    case CommandType::kProfileNew:
    case CommandType::kProfileUse:
      if (!zelk::shell::IsValidProfileName(command.profile_name) ||
          command.profile_name.find('/') != std::string::npos) {
        std::abort();
      }
      break;
    case CommandType::kWait:
      if (command.wait_ms < 0 || command.wait_ms > zelk::shell::kMaxWaitMs) {
        std::abort();
      }
      break;
    default:
      break;
  }
  return 0;
}
