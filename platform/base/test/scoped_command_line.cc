/*
 * Copies the process's command line on construction and assigns it back on destruction, undoing
 * whatever was changed in between.
 */
#include "base/test/scoped_command_line.h"

namespace base::test {

ScopedCommandLine::ScopedCommandLine()
    : original_command_line_(*CommandLine::ForCurrentProcess()) {}

ScopedCommandLine::~ScopedCommandLine() {
  *CommandLine::ForCurrentProcess() = original_command_line_;
}

CommandLine* ScopedCommandLine::GetProcessCommandLine() {
  return CommandLine::ForCurrentProcess();
}

}  // namespace base::test
