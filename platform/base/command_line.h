// Mirrors the platform's base::CommandLine on POSIX: the program, its switches
// ("--name" or
// "--name=value"; a single "-" prefix is accepted too, as in the platform) and
// its other arguments. A switch given as "--name=" has an empty value, which
// differs from an absent switch. "--" ends switch parsing; later duplicates of
// a switch win. Switch names are case-sensitive. Switches are kept ahead of the
// arguments in argv(). ForCurrentProcess() gives an empty command line when
// Init() has not run yet, so code reading switches never meets a null. Leaves
// out the Windows quoting rules, wrappers (PrependWrapper) and string-based
// parsing.
#ifndef BASE_COMMAND_LINE_H_
#define BASE_COMMAND_LINE_H_

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"

namespace base {

class CommandLine {
 public:
  using StringType = std::string;
  using CharType = char;
  using StringViewType = std::string_view;
  using StringVector = std::vector<StringType>;
  using SwitchMap = std::map<std::string, StringType, std::less<>>;

  enum NoProgram { NO_PROGRAM };

  explicit CommandLine(NoProgram no_program);
  explicit CommandLine(const FilePath& program);
  CommandLine(int argc, const CharType* const* argv);
  explicit CommandLine(const StringVector& argv);
  CommandLine(const CommandLine& other);
  CommandLine& operator=(const CommandLine& other);
  CommandLine(CommandLine&& other) noexcept;
  CommandLine& operator=(CommandLine&& other) noexcept;
  ~CommandLine();

  // Sets the process's command line from main()'s arguments. Returns false (and
  // changes nothing) when it was already initialised.
  static bool Init(int argc, const char* const* argv);
  // Forgets the process's command line (tests and shutdown).
  static void Reset();
  static CommandLine* ForCurrentProcess();
  static bool InitializedForCurrentProcess();

  void InitFromArgv(int argc, const CharType* const* argv);
  void InitFromArgv(const StringVector& argv);

  // The arguments joined by spaces, without quoting.
  StringType GetCommandLineString() const;
  StringType GetArgumentsString() const;

  const StringVector& argv() const { return argv_; }

  FilePath GetProgram() const;
  void SetProgram(const FilePath& program);

  bool HasSwitch(std::string_view switch_string) const;
  bool HasSwitch(const char switch_constant[]) const;
  // The value of a switch, or empty when absent; empty too when the value is
  // not ASCII.
  std::string GetSwitchValueASCII(std::string_view switch_string) const;
  FilePath GetSwitchValuePath(std::string_view switch_string) const;
  StringType GetSwitchValueNative(std::string_view switch_string) const;

  const SwitchMap& GetSwitches() const { return switches_; }

  void AppendSwitch(std::string_view switch_string);
  void AppendSwitchPath(std::string_view switch_string, const FilePath& path);
  void AppendSwitchNative(std::string_view switch_string, StringViewType value);
  void AppendSwitchASCII(std::string_view switch_string,
                         std::string_view value_string);

  // Removes every occurrence of the switch, from the switches and from argv().
  void RemoveSwitch(std::string_view switch_key_without_prefix);

  // Copies the named switches (those present) from `source`.
  void CopySwitchesFrom(const CommandLine& source,
                        const std::vector<std::string>& switches);

  // The arguments that are not switches (after the program), without the first
  // "--".
  StringVector GetArgs() const;
  void AppendArg(std::string_view value);
  void AppendArgPath(const FilePath& value);
  void AppendArgNative(StringViewType value);

 private:
  CommandLine();
  void AppendSwitchesAndArguments(const StringVector& argv);

  // The program, then the switches, then the arguments.
  StringVector argv_;
  SwitchMap switches_;
  // The index of the first argument in argv_.
  size_t begin_args_ = 1;
};

}  // namespace base

#endif  // BASE_COMMAND_LINE_H_
