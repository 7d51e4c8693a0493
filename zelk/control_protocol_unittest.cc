#include "zelk/control_protocol.h"

#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/test/scoped_log_capture.h"

namespace zelk {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

FromBrowser Confirmation(bool confirmed) {
  FromBrowser message;
  message.mutable_upgrade_confirmation()->set_confirmed(confirmed);
  return message;
}

FromBrowser AccountReport(const std::string& account,
                          const std::string& user,
                          const std::string* regional_url) {
  FromBrowser message;
  ZelkBrowserInfo* info = message.mutable_browser_info();
  info->set_account_name(account);
  info->set_user(user);
  info->set_version("1.1.0.50");
  if (regional_url)
    info->set_client_upgrade_regional_url(*regional_url);
  return message;
}

// The frame cuts what it carries: each case names the cut the WARNING must
// announce, or none for an encoding that arrives whole.
TEST(ControlProtocolTest, EncodingWarnsOnlyWhenTheFrameWillCutIt) {
  const std::string long_url(300, 'u');
  // 1 + 2 length bytes around 6 + 7 + 10 bytes of the other fields and
  // 3 + 222 of the address: 251.
  const std::string fits_url(222, 'u');
  struct Case {
    const char* name;
    FromBrowser message;
    std::string expected_warning;  // Empty: no WARNING.
  };
  std::vector<Case> cases;
  cases.push_back({"acceptance", Confirmation(true), ""});
  cases.push_back({"refusal", Confirmation(false),
                   "zelk::EncodeForControlChannel - The 2-byte encoding holds "
                   "a zero byte at offset 1: the companion will get it cut "
                   "before byte 1"});
  cases.push_back({"empty", FromBrowser(), ""});
  cases.push_back({"report", AccountReport("acme", "alice", nullptr), ""});
  cases.push_back({"report of exactly 251 bytes",
                   AccountReport("acme", "alice", &fits_url), ""});
  cases.push_back({"long report", AccountReport("acme", "alice", &long_url),
                   "zelk::EncodeForControlChannel - The 329-byte encoding is "
                   "longer than the channel carries: it will arrive cut at "
                   "251 bytes"});
  // Both cuts apply; the zero byte comes first, so it is the one announced.
  cases.push_back(
      {"long report with an early zero byte",
       AccountReport(std::string("a\0b", 3), "alice", &long_url),
       "zelk::EncodeForControlChannel - The 328-byte encoding holds "
       "a zero byte at offset 6: the companion will get it cut "
       "before byte 6"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedLogCapture log;
    const std::string encoded = EncodeForControlChannel(c.message);
    // The bytes are never changed, whatever the frame will do to them.
    std::string expected;
    ASSERT_TRUE(c.message.SerializeToString(&expected));
    EXPECT_EQ(encoded, expected);
    if (c.expected_warning.empty()) {
      EXPECT_THAT(log.Messages("WARNING"), IsEmpty());
    } else {
      EXPECT_THAT(log.Messages("WARNING"),
                  ::testing::ElementsAre(c.expected_warning));
    }
  }
  // The case that fits exactly sits at the limit, so the length check is
  // tested on both sides of it.
  EXPECT_THAT(
      EncodeForControlChannel(AccountReport("acme", "alice", &fits_url)),
      SizeIs(kControlChannelMaxSendBytes));
}

// A zero byte past the frame's limit is cut away with the rest, so the length
// is what the companion will miss.
TEST(ControlProtocolTest, ZeroBytePastTheLimitReportsTheLengthCut) {
  FromBrowser message = AccountReport("acme", "alice", nullptr);
  message.mutable_browser_info()->set_client_upgrade_regional_url(
      std::string(260, 'u') + '\0' + "tail");
  test::ScopedLogCapture log;
  EncodeForControlChannel(message);
  const std::vector<std::string> warnings = log.Messages("WARNING");
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("it will arrive cut at 251 bytes"));
}

TEST(ControlProtocolTest, DecodesTheBytesUpToTheFirstZeroByte) {
  // An announcement of "1.2", then a zero byte and bytes that would not parse.
  const std::string text =
      Bytes({0x0a, 0x05, 0x0a, 0x03, '1', '.', '2', 0x00, 0xff, 0xff});
  ToBrowser message;
  ASSERT_TRUE(DecodeFromControlChannel(text.c_str(), &message));
  ASSERT_TRUE(message.has_upgrade_available());
  EXPECT_EQ(message.upgrade_available().version(), "1.2");

  // Cut by a zero byte inside the encoding, the message is truncated.
  const std::string cut = Bytes({0x0a, 0x05, 0x0a, 0x03, '1', 0x00, '2'});
  EXPECT_FALSE(DecodeFromControlChannel(cut.c_str(), &message));

  EXPECT_FALSE(DecodeFromControlChannel(nullptr, &message));
  EXPECT_FALSE(DecodeFromControlChannel(text.c_str(), nullptr));
}

}  // namespace
}  // namespace zelk
