/*
 * Checks parsing, the layout of argv() after edits, and the life of the process-wide command line.
 * Most tests build their own object; the last two change the shared one, so they undo their
 * changes before ending to keep other tests in the process unaffected.
 */
#include "base/command_line.h"

#include <string>
#include <vector>

#include "base/test/scoped_command_line.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using Strings = std::vector<std::string>;

TEST(CommandLineTest, AbsentEmptyAndValuedSwitches) {
  // The "-single=1" after "page.html" shows that a plain argument does not end switch parsing;
  // only "--" does.
  const CommandLine cl(Strings{"/opt/zelk/zelk_browser", "--enable-logging",
                               "--user-agent=", "--type=renderer",
                               "--devtools-password=a=b", "page.html",
                               "-single=1"});
  EXPECT_EQ(cl.GetProgram().value(), "/opt/zelk/zelk_browser");

  EXPECT_TRUE(cl.HasSwitch("enable-logging"));
  EXPECT_EQ(cl.GetSwitchValueASCII("enable-logging"), "");
  // Given with "=" and nothing after: present with an empty value.
  EXPECT_TRUE(cl.HasSwitch("user-agent"));
  EXPECT_EQ(cl.GetSwitchValueASCII("user-agent"), "");
  EXPECT_FALSE(cl.HasSwitch("absent"));
  EXPECT_EQ(cl.GetSwitchValueASCII("absent"), "");

  EXPECT_EQ(cl.GetSwitchValueASCII("type"), "renderer");
  EXPECT_EQ(cl.GetSwitchValueASCII("devtools-password"),
            "a=b");  // Split at the first "=".
  EXPECT_EQ(cl.GetSwitchValueASCII("single"), "1");
  EXPECT_FALSE(cl.HasSwitch("Type"));  // Case matters.
  EXPECT_EQ(cl.GetArgs(), Strings{"page.html"});
  // Counts the empty-valued switch as well: enable-logging, user-agent, type, devtools-password
  // and single.
  EXPECT_EQ(cl.GetSwitches().size(), 5u);
}

TEST(CommandLineTest, TerminatorDuplicatesAndNonASCII) {
  // The lone "-" has no name, so parsing goes on and the second "--mode" still counts as a switch.
  const CommandLine cl(Strings{"prog", "--mode=a", "-", "--mode=b", "--",
                               "--not-a-switch", "--", "x"});
  EXPECT_EQ(cl.GetSwitchValueASCII("mode"), "b");  // The later one wins.
  EXPECT_FALSE(cl.HasSwitch("not-a-switch"));
  // Only the first "--" is dropped; "-" alone is an argument.
  EXPECT_EQ(cl.GetArgs(), (Strings{"-", "--not-a-switch", "--", "x"}));

  // The two escaped bytes are the UTF-8 form of one accented letter. Both are above 0x7F, so the
  // ASCII getter returns nothing while the native and path getters return the bytes unchanged.
  const CommandLine utf8(Strings{"prog", "--name=caf\xc3\xa9"});
  EXPECT_EQ(utf8.GetSwitchValueASCII("name"), "");
  EXPECT_EQ(utf8.GetSwitchValueNative("name"), "caf\xc3\xa9");
  EXPECT_EQ(utf8.GetSwitchValuePath("name").value(), "caf\xc3\xa9");
}

TEST(CommandLineTest, AppendKeepsSwitchesBeforeArgsAndRemoveSwitch) {
  CommandLine cl(FilePath("/bin/browser-control"));
  // Added before any switch, to show that later switches are inserted ahead of it.
  cl.AppendArg("first arg");
  cl.AppendSwitch("flag");
  cl.AppendSwitchASCII("port", "5555");
  cl.AppendSwitchPath("dir", FilePath("/tmp/a b"));
  // Looks like a switch but is appended as an argument, so it stays last and GetArgs() returns it.
  cl.AppendArg("--literal");
  EXPECT_EQ(cl.argv(), (Strings{"/bin/browser-control", "--flag", "--port=5555",
                                "--dir=/tmp/a b", "first arg", "--literal"}));
  EXPECT_EQ(cl.GetCommandLineString(),
            "/bin/browser-control --flag --port=5555 --dir=/tmp/a b first arg "
            "--literal");
  EXPECT_EQ(cl.GetArgs(), (Strings{"first arg", "--literal"}));

  // Leaves two "--port" entries in argv(), so the removal that follows has to drop both.
  cl.AppendSwitchASCII("port", "6666");
  cl.RemoveSwitch("port");
  EXPECT_FALSE(cl.HasSwitch("port"));
  EXPECT_EQ(cl.argv(), (Strings{"/bin/browser-control", "--flag",
                                "--dir=/tmp/a b", "first arg", "--literal"}));
  cl.RemoveSwitch("never-there");
  cl.AppendSwitch("after");
  // Index 3 follows the program, "--flag" and "--dir", which shows that the removal moved the
  // boundary from 5 back to 3.
  EXPECT_EQ(cl.argv()[3], "--after");

  cl.SetProgram(FilePath("/other"));
  EXPECT_EQ(cl.GetProgram().value(), "/other");

  CommandLine copy(CommandLine::NO_PROGRAM);
  copy.CopySwitchesFrom(cl, {"dir", "missing"});
  // The empty first element is the program slot, present even without a program. The name missing
  // from the source adds nothing.
  EXPECT_EQ(copy.argv(), (Strings{"", "--dir=/tmp/a b"}));
}

TEST(CommandLineTest, ParsesArgcArgv) {
  const char* argv[] = {"prog", "--type=gpu-process", "arg"};
  const CommandLine cl(3, argv);
  EXPECT_EQ(cl.GetSwitchValueASCII("type"), "gpu-process");
  EXPECT_EQ(cl.GetArgs(), Strings{"arg"});
  // With a count of 0 the array is not read, so the program is empty although argv[0] exists.
  const CommandLine empty(0, argv);
  EXPECT_EQ(empty.GetProgram().value(), "");
  EXPECT_TRUE(empty.GetSwitches().empty());
}

TEST(CommandLineTest, ScopedCommandLineRestoresProcessCommandLine) {
  // Set outside the scope so the test can see both kinds of change undone: a switch added inside
  // it and one removed inside it.
  CommandLine::ForCurrentProcess()->AppendSwitchASCII("kept", "1");
  {
    test::ScopedCommandLine scoped;
    CommandLine* process = scoped.GetProcessCommandLine();
    EXPECT_EQ(process, CommandLine::ForCurrentProcess());
    process->AppendSwitchASCII("enable-logging", "handle");
    process->RemoveSwitch("kept");
    EXPECT_EQ(
        CommandLine::ForCurrentProcess()->GetSwitchValueASCII("enable-logging"),
        "handle");
  }
  EXPECT_FALSE(CommandLine::ForCurrentProcess()->HasSwitch("enable-logging"));
  EXPECT_EQ(CommandLine::ForCurrentProcess()->GetSwitchValueASCII("kept"), "1");
  CommandLine::ForCurrentProcess()->RemoveSwitch("kept");
}

TEST(CommandLineTest, InitFillsTheLineHandedOutBeforeAndOnlyOnce) {
  // Starts from no command line, whatever ran earlier in this process; otherwise Init() could
  // return false below.
  CommandLine::Reset();
  CommandLine* early = CommandLine::ForCurrentProcess();
  EXPECT_FALSE(early->HasSwitch("type"));
  const char* argv[] = {"prog", "--type=utility"};
  EXPECT_TRUE(CommandLine::Init(2, argv));
  // The same address shows that Init() filled the existing object in place, so the pointer taken
  // before it sees the new switches.
  EXPECT_EQ(CommandLine::ForCurrentProcess(), early);
  EXPECT_EQ(early->GetSwitchValueASCII("type"), "utility");
  const char* again[] = {"prog", "--type=other"};
  EXPECT_FALSE(CommandLine::Init(2, again));
  EXPECT_EQ(CommandLine::ForCurrentProcess()->GetSwitchValueASCII("type"),
            "utility");
  // Frees the object, so `early` must not be used from here on.
  CommandLine::Reset();
  EXPECT_FALSE(CommandLine::InitializedForCurrentProcess());
}

}  // namespace
}  // namespace base
