/*
 * Checks the user agent under combinations of feature state, switches and switch values, and the
 * system version that goes into it. The cases change process-wide state through scoped objects,
 * which put it back when they go out of scope, so one case does not leak into the next. Warnings
 * are checked by sending the log to a file and reading it back.
 */
#include "components/embedder_support/user_agent_utils.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_feature_list.h"
#include "content/public/common/user_agent.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/common/features.h"

namespace embedder_support {
namespace {

// The fixed text around the two varying parts; an expected string is start + platform + middle +
// product + end.
constexpr char kWrapperStart[] = "Mozilla/5.0 (";
constexpr char kWrapperMiddle[] = ") AppleWebKit/537.36 (KHTML, like Gecko) ";
constexpr char kWrapperEnd[] = " Safari/537.36";

// Sends the log to a temporary file for the life of the object.
class ScopedWarningLog {
 public:
  ScopedWarningLog() {
    EXPECT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Needs the directory made above; GetPath() has nothing to return before that.
    path_ = temp_dir_.GetPath().Append("log.txt");
    logging::LoggingSettings settings;
    settings.logging_dest = logging::LOG_TO_FILE;
    settings.log_file_path = path_.value();
    settings.delete_old = logging::DELETE_OLD_LOG_FILE;
    EXPECT_TRUE(logging::InitLogging(settings));
  }
  // Runs before temp_dir_ is destroyed, so logging is reset while the log file's directory is
  // still there.
  ~ScopedWarningLog() { logging::ResetLoggingForTesting(); }

  // Whether a WARNING line says exactly `message`.
  bool HasWarning(std::string_view message) const {
    std::string contents;
    base::ReadFileToString(path_, &contents);
    for (const std::string& line :
         base::SplitString(contents, "\n", base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY)) {
      // A line is taken as a prefix, "] " and the message. In "[1:2:WARNING:a.cc(3)] text" the
      // prefix is searched for the severity and "text" is compared whole, so a longer message does
      // not match.
      const size_t end = line.find("] ");
      if (end != std::string::npos && line.substr(end + 2) == message &&
          line.substr(0, end).find(":WARNING:") != std::string::npos) {
        return true;
      }
    }
    return false;
  }

 private:
  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
};

TEST(UserAgentUtilsTest, BuiltUserAgentCarriesTheProductToken) {
  // Without the reduction the user agent carries the running system's version, so this part is
  // asked for and not written out.
  const std::string full_platform =
      "Macintosh; Intel Mac OS X " + content::GetOSVersion();
  struct Case {
    bool reduce_minor_version;
    bool headless;
    std::string platform;
    std::string product;
  } cases[] = {
      {true, false, "Macintosh; Intel Mac OS X 10_15_7",
       "Chrome/148.0.0.0 ZelkBrowser/1.1.0.50"},
      {true, true, "Macintosh; Intel Mac OS X 10_15_7",
       "HeadlessChrome/148.0.0.0 ZelkBrowser/1.1.0.50"},
      {false, false, full_platform, "Chrome/148.0.7778.0 ZelkBrowser/1.1.0.50"},
      {false, true, full_platform,
       "HeadlessChrome/148.0.7778.0 ZelkBrowser/1.1.0.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    // Made anew for each case, so a "headless" switch added in one case is gone in the next.
    base::test::ScopedCommandLine command_line;
    if (c.headless) {
      command_line.GetProcessCommandLine()->AppendSwitch("headless");
    }
    base::test::ScopedFeatureList features;
    if (c.reduce_minor_version) {
      features.InitAndEnableFeature(
          blink::features::kReduceUserAgentMinorVersion);
    } else {
      features.InitAndDisableFeature(
          blink::features::kReduceUserAgentMinorVersion);
    }
    EXPECT_EQ(GetUserAgent(), kWrapperStart + c.platform + kWrapperMiddle +
                                  c.product + kWrapperEnd);
  }
}

TEST(UserAgentUtilsTest, ReducedIsTheDefault) {
  // With no feature list in place, the feature falls back to its built-in default, which is the
  // state under test here.
  std::unique_ptr<base::FeatureList> process_list =
      base::FeatureList::ClearInstanceForTesting();
  base::test::ScopedCommandLine command_line;
  EXPECT_EQ(
      GetUserAgent(),
      "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 "
      "(KHTML, like Gecko) Chrome/148.0.0.0 ZelkBrowser/1.1.0.50 "
      "Safari/537.36");
  // Later tests in the process need the list again. EXPECT_EQ does not end the test on a mismatch,
  // so this line is still reached.
  base::FeatureList::RestoreInstanceForTesting(std::move(process_list));
}

TEST(UserAgentUtilsTest, UserAgentSwitchReplacesEverythingWhenValid) {
  base::test::ScopedFeatureList features;
  features.InitAndEnableFeature(blink::features::kReduceUserAgentMinorVersion);
  // Bytes above 0x7f are accepted, while line feed, carriage return and NUL are refused. The NUL
  // case gives its length, 10 + 1 + 4 = 15, because a plain literal would be cut at the NUL.
  struct Case {
    std::string value;
    bool valid;
  } cases[] = {
      {"Custom/1.0 (no token)", true},
      {"Custom/1.0 \xC3\xA9t\xC3\xA9", true},
      {"Custom/1.0\nX-Injected: 1", false},
      {"Custom/1.0\rX-Injected: 1", false},
      {std::string("Custom/1.0\0tail", 15), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    base::test::ScopedCommandLine command_line;
    // Set in every case: a valid value must hide it, and after an invalid one it must show in the
    // built string.
    command_line.GetProcessCommandLine()->AppendSwitch("headless");
    command_line.GetProcessCommandLine()->AppendSwitchASCII("user-agent",
                                                            c.value);
    // Made before the call so that it catches the warning. Each case has its own file, so a
    // warning from an earlier case cannot count.
    ScopedWarningLog log;
    const std::string user_agent = GetUserAgent();
    const bool warned =
        log.HasWarning("Ignored invalid value for flag --user-agent");
    if (c.valid) {
      EXPECT_EQ(user_agent, c.value);
      EXPECT_FALSE(warned);
    } else {
      // The built string, as if the switch were not there.
      EXPECT_EQ(user_agent,
                "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) "
                "AppleWebKit/537.36 (KHTML, like Gecko) "
                "HeadlessChrome/148.0.0.0 ZelkBrowser/1.1.0.50 Safari/537.36");
      EXPECT_TRUE(warned);
    }
  }
}

TEST(UserAgentUtilsTest, SystemVersionFrozenFromEleven) {
  // Majors below 11 keep their own numbers, so 6.1.0 gives 6_1_0; from 11 on the result stays at
  // 10_15_7, as for 14.2.1.
  struct Case {
    int major, minor, bugfix;
    const char* expected;
  } cases[] = {
      {10, 14, 6, "10_14_6"}, {10, 15, 7, "10_15_7"}, {11, 0, 0, "10_15_7"},
      {14, 2, 1, "10_15_7"},  {6, 1, 0, "6_1_0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(content::GetOSVersionForTesting(c.major, c.minor, c.bugfix),
              c.expected);
  }
}

}  // namespace
}  // namespace embedder_support
