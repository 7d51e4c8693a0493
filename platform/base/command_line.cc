/*
 * Parses, stores and edits a command line, and holds the one shared by the process. Two views are
 * kept in step: argv_ holds the text in order, with the program at index 0, switches up to
 * begin_args_ and arguments after it, while switches_ maps each name without its prefix to its
 * latest value. Parsing feeds every item through the same append methods that callers use, so the
 * layout is maintained in one place. The process-wide instance is created on first use or by
 * Init(), under a lock, and then read through an atomic pointer.
 */
#include "base/command_line.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace base {

namespace {

// Has the same text as the long prefix, but IsSwitch() rejects it because no name follows.
constexpr std::string_view kSwitchTerminator = "--";
constexpr std::string_view kSwitchValueSeparator = "=";
// Longest first, so "--x" is read as "x", not "-x".
constexpr std::string_view kSwitchPrefixes[] = {"--", "-"};

// A function-local static is built on first use and in a thread-safe way, so the lock works even
// when called during static initialization.
std::mutex& CurrentProcessLock() {
  static std::mutex lock;
  return lock;
}

// Owned by the process; read without the lock once set, as the platform does.
std::atomic<CommandLine*> g_current_process_commandline{nullptr};
// Whether Init() (rather than a read before it) set the process's command line.
bool g_initialized_by_init = false;

size_t GetSwitchPrefixLength(std::string_view string) {
  for (std::string_view prefix : kSwitchPrefixes) {
    if (string.substr(0, prefix.size()) == prefix) {
      return prefix.size();
    }
  }
  return 0;
}

// Splits "--name=value" into its name and value; false for anything that is not
// a switch.
bool IsSwitch(std::string_view string,
              std::string* switch_string,
              std::string* switch_value) {
  switch_string->clear();
  switch_value->clear();
  // A bare "-" or "--" is all prefix and no name, so it counts as an argument.
  const size_t prefix_length = GetSwitchPrefixLength(string);
  if (prefix_length == 0 || prefix_length == string.size()) {
    return false;
  }
  // Splits at the first "=", so later ones stay in the value. For "--port=5555" the position is 6,
  // giving "--port" and "5555". The name keeps its prefix, which AppendSwitchNative() and
  // RemoveSwitch() strip themselves.
  const size_t equals_position = string.find(kSwitchValueSeparator);
  *switch_string = std::string(string.substr(0, equals_position));
  if (equals_position != std::string_view::npos) {
    *switch_value = std::string(string.substr(equals_position + 1));
  }
  return true;
}

bool IsASCII(std::string_view value) {
  for (char c : value) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as less than 0x80.
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Every constructor starts with one empty element, so index 0 exists for the program and
// begin_args_ can start at 1.
CommandLine::CommandLine() : argv_(1) {}

CommandLine::CommandLine(NoProgram) : argv_(1) {}

CommandLine::CommandLine(const FilePath& program) : argv_(1) {
  SetProgram(program);
}

CommandLine::CommandLine(int argc, const CharType* const* argv) : argv_(1) {
  InitFromArgv(argc, argv);
}

CommandLine::CommandLine(const StringVector& argv) : argv_(1) {
  InitFromArgv(argv);
}

CommandLine::CommandLine(const CommandLine& other) = default;
CommandLine& CommandLine::operator=(const CommandLine& other) = default;
CommandLine::CommandLine(CommandLine&& other) noexcept = default;
CommandLine& CommandLine::operator=(CommandLine&& other) noexcept = default;
CommandLine::~CommandLine() = default;

// static
bool CommandLine::Init(int argc, const char* const* argv) {
  std::lock_guard<std::mutex> hold(CurrentProcessLock());
  if (g_initialized_by_init) {
    return false;
  }
  g_initialized_by_init = true;
  // Tells apart a line that a reader already created from none at all; the flag above covers only
  // an earlier Init().
  CommandLine* current = g_current_process_commandline.load();
  if (current) {
    // A reader got the empty one before Init(): fill it in place so its pointer
    // stays valid.
    current->InitFromArgv(argc, argv);
  } else {
    g_current_process_commandline.store(new CommandLine(argc, argv));
  }
  return true;
}

// static
void CommandLine::Reset() {
  std::lock_guard<std::mutex> hold(CurrentProcessLock());
  // Pointers handed out earlier by ForCurrentProcess() dangle after this, so callers must have
  // finished with them. Clearing the flag lets Init() run again.
  delete g_current_process_commandline.exchange(nullptr);
  g_initialized_by_init = false;
}

// static
CommandLine* CommandLine::ForCurrentProcess() {
  // The common case takes no lock. The pointer is tested again under the lock below, because
  // another thread may have created the instance in between; without that test two could be made
  // and one lost.
  if (CommandLine* current = g_current_process_commandline.load()) {
    return current;
  }
  std::lock_guard<std::mutex> hold(CurrentProcessLock());
  if (!g_current_process_commandline.load()) {
    g_current_process_commandline.store(new CommandLine(NO_PROGRAM));
  }
  return g_current_process_commandline.load();
}

// static
bool CommandLine::InitializedForCurrentProcess() {
  return g_current_process_commandline.load() != nullptr;
}

void CommandLine::InitFromArgv(int argc, const CharType* const* argv) {
  StringVector new_argv;
  for (int i = 0; i < argc; ++i) {
    // A null entry becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    new_argv.push_back(argv[i] ? argv[i] : "");
  }
  InitFromArgv(new_argv);
}

void CommandLine::InitFromArgv(const StringVector& argv) {
  // All three members are reset together, because begin_args_ is an index into argv_ and would
  // point past its end if left over from a longer line. An empty vector gives an empty program.
  argv_ = StringVector(1);
  switches_.clear();
  begin_args_ = 1;
  SetProgram(argv.empty() ? FilePath() : FilePath(argv[0]));
  AppendSwitchesAndArguments(argv);
}

// Joins without quoting, so an argument containing a space cannot be told from two arguments. Use
// argv() where the boundaries matter.
CommandLine::StringType CommandLine::GetCommandLineString() const {
  StringType result;
  for (size_t i = 0; i < argv_.size(); ++i) {
    if (i) {
      result.push_back(' ');
    }
    result.append(argv_[i]);
  }
  return result;
}

CommandLine::StringType CommandLine::GetArgumentsString() const {
  StringType result;
  for (size_t i = 1; i < argv_.size(); ++i) {
    if (i > 1) {
      result.push_back(' ');
    }
    result.append(argv_[i]);
  }
  return result;
}

FilePath CommandLine::GetProgram() const {
  return FilePath(argv_[0]);
}

void CommandLine::SetProgram(const FilePath& program) {
  argv_[0] = program.value();
}

// Looks up the bare name: the keys are stored without a prefix, so "--type" does not match a
// switch stored as "type".
bool CommandLine::HasSwitch(std::string_view switch_string) const {
  return switches_.find(switch_string) != switches_.end();
}

bool CommandLine::HasSwitch(const char switch_constant[]) const {
  return HasSwitch(std::string_view(switch_constant));
}

std::string CommandLine::GetSwitchValueASCII(
    std::string_view switch_string) const {
  // An absent switch, an empty value and a non-ASCII value all give an empty string here;
  // HasSwitch() and GetSwitchValueNative() tell them apart.
  StringType value = GetSwitchValueNative(switch_string);
  return IsASCII(value) ? value : std::string();
}

FilePath CommandLine::GetSwitchValuePath(std::string_view switch_string) const {
  return FilePath(GetSwitchValueNative(switch_string));
}

CommandLine::StringType CommandLine::GetSwitchValueNative(
    std::string_view switch_string) const {
  auto it = switches_.find(switch_string);
  return it == switches_.end() ? StringType() : it->second;
}

void CommandLine::AppendSwitch(std::string_view switch_string) {
  AppendSwitchNative(switch_string, StringViewType());
}

void CommandLine::AppendSwitchPath(std::string_view switch_string,
                                   const FilePath& path) {
  AppendSwitchNative(switch_string, path.value());
}

void CommandLine::AppendSwitchNative(std::string_view switch_string,
                                     StringViewType value) {
  const size_t prefix_length = GetSwitchPrefixLength(switch_string);
  const std::string key(switch_string.substr(prefix_length));
  // Overwrites the value of an earlier duplicate, while argv_ below gains a further entry. After
  // "--mode=a" and "--mode=b" the map holds "b" and argv_ holds both.
  switches_[key] = StringType(value);
  // Written back in the canonical "--name=value" form; a name that came with
  // its own prefix keeps it.
  StringType combined = prefix_length == 0
                            ? StringType(kSwitchPrefixes[0]) + key
                            : StringType(switch_string);
  if (!value.empty()) {
    combined.append(kSwitchValueSeparator);
    combined.append(value);
  }
  // Inserts at the end of the switches and moves the boundary by one, so arguments already present
  // shift right and switches keep the order in which they were added.
  argv_.insert(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_++),
               std::move(combined));
}

void CommandLine::AppendSwitchASCII(std::string_view switch_string,
                                    std::string_view value_string) {
  AppendSwitchNative(switch_string, value_string);
}

void CommandLine::RemoveSwitch(std::string_view switch_key_without_prefix) {
  auto it = switches_.find(switch_key_without_prefix);
  if (it == switches_.end()) {
    return;
  }
  switches_.erase(it);
  // Rebuilds argv_ rather than erasing one entry, since duplicates leave several. Removing "port"
  // from {p, --a, --port=1, --port=2, x} with a boundary of 4 gives {p, --a, x} and a boundary of
  // 2.
  StringVector kept{argv_[0]};
  size_t kept_switches = 0;
  std::string name;
  std::string value;
  for (size_t i = 1; i < begin_args_; ++i) {
    // Only entries before the boundary are tested, so an argument that merely looks like the
    // switch is kept. The parsed name still has its prefix, which is stripped before comparing.
    if (IsSwitch(argv_[i], &name, &value) &&
        std::string_view(name).substr(GetSwitchPrefixLength(name)) ==
            switch_key_without_prefix) {
      continue;
    }
    kept.push_back(argv_[i]);
    ++kept_switches;
  }
  kept.insert(kept.end(),
              argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_),
              argv_.end());
  argv_ = std::move(kept);
  begin_args_ = 1 + kept_switches;
}

void CommandLine::CopySwitchesFrom(const CommandLine& source,
                                   const std::vector<std::string>& switches) {
  // Names are given without a prefix. Absent ones are skipped, and copied ones override the value
  // this line already had.
  for (const std::string& name : switches) {
    if (source.HasSwitch(name)) {
      AppendSwitchNative(name, source.GetSwitchValueNative(name));
    }
  }
}

CommandLine::StringVector CommandLine::GetArgs() const {
  // Works on a copy: the terminator stays in argv_, so the full line can be parsed again with the
  // same meaning.
  StringVector args(argv_.begin() + static_cast<std::ptrdiff_t>(begin_args_),
                    argv_.end());
  // Only the first "--" is the terminator; a later one is an ordinary argument.
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == kSwitchTerminator) {
      args.erase(it);
      break;
    }
  }
  return args;
}

void CommandLine::AppendArg(std::string_view value) {
  AppendArgNative(value);
}

void CommandLine::AppendArgPath(const FilePath& value) {
  AppendArgNative(value.value());
}

// Appends without parsing, so text such as "--x" added here stays an argument of this object.
void CommandLine::AppendArgNative(StringViewType value) {
  argv_.emplace_back(value);
}

void CommandLine::AppendSwitchesAndArguments(const StringVector& argv) {
  bool parse_switches = true;
  std::string switch_string;
  std::string switch_value;
  for (size_t i = 1; i < argv.size(); ++i) {
    const StringType& arg = argv[i];
    // Once the terminator is seen this stays false for the remaining items. The terminator itself
    // fails the test too and is stored as an argument, from where GetArgs() drops it.
    parse_switches &= arg != kSwitchTerminator;
    if (parse_switches && IsSwitch(arg, &switch_string, &switch_value)) {
      // Switches found after arguments still move ahead of them: {p, a, --x, --, --y} is stored as
      // {p, --x, a, --, --y}.
      AppendSwitchNative(switch_string, switch_value);
    } else {
      AppendArgNative(arg);
    }
  }
}

}  // namespace base
