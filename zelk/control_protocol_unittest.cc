/*
 * Checks the control channel's two helpers and the wire form of the messages they carry. Small
 * builders fill in a message, which is then encoded and compared with bytes written out by hand,
 * or hand-written bytes are parsed and the resulting fields read. Encoding leaves the bytes alone
 * whatever the frame will do to them, so the cut itself is visible only in the WARNING text, and
 * the tests capture the log to see it. Complaints from the protobuf runtime go through a
 * process-wide handler instead, which a recorder replaces for as long as it lives; only one
 * recorder may be alive at a time.
 */
#include "zelk/control_protocol.h"

#include <memory>
#include <string>
#include <vector>

#include "gmock/gmock.h"
#include "google/protobuf/stubs/logging.h"
#include "gtest/gtest.h"
#include "zelk/test/scoped_log_capture.h"

namespace zelk {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Builds the string from an iterator pair, so zero bytes stay in it; a plain literal converted to
// std::string would end at the first one. Taking unsigned char lets values such as 0xff stand in
// the braces without a narrowing error.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// mutable_upgrade_confirmation() selects the body even when the flag is false. A false flag is not
// written, so a refusal encodes as 0x12 0x00, a confirmation of length zero, and not as an empty
// message.
FromBrowser Confirmation(bool confirmed) {
  FromBrowser message;
  message.mutable_upgrade_confirmation()->set_confirmed(confirmed);
  return message;
}

// A null `regional_url` leaves the field unset, while a pointer to an empty string sets it and
// puts 0x1a 0x00 on the wire. Account and user have no such distinction: when empty they are left
// out of the encoding. The version is fixed at eight characters, so it adds 10 bytes to each
// report, tag and length included.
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
  // Long enough that both the address and the message around it need a two-byte length, since one
  // length byte reaches only 127.
  const std::string long_url(300, 'u');
  // 1 + 2 length bytes around 6 + 7 + 10 bytes of the other fields and
  // 3 + 222 of the address: 251.
  const std::string fits_url(222, 'u');
  // `expected_warning` is the whole log line, offsets and sizes included, so a change to the
  // wording or to a field's size shows up here.
  struct Case {
    const char* name;
    FromBrowser message;
    std::string expected_warning;  // Empty: no WARNING.
  };
  // The offset in the last case follows from the layout: the outer tag and its two length bytes
  // take 0 to 2, the account's tag and length take 3 and 4, 'a' is at 5 and the zero byte at 6.
  // Its account is one character shorter than "acme", which makes 328 bytes out of 329.
  std::vector<Case> cases;
  cases.push_back({"acceptance", Confirmation(true), ""});
  // The shortest message that gets cut: its zero byte is the length of the empty confirmation, so
  // the companion receives the tag 0x12 alone.
  cases.push_back({"refusal", Confirmation(false),
                   "zelk::EncodeForControlChannel - The 2-byte encoding holds "
                   "a zero byte at offset 1: the companion will get it cut "
                   "before byte 1"});
  // No body gives no bytes, so there is neither a zero byte to find nor a length to exceed.
  cases.push_back({"empty", FromBrowser(), ""});
  cases.push_back({"report", AccountReport("acme", "alice", nullptr), ""});
  cases.push_back({"report of exactly 251 bytes",
                   AccountReport("acme", "alice", &fits_url), ""});
  // 3 bytes of outer tag and length, 6 + 7 + 10 for account, user and version, and 3 + 300 for the
  // address make 329.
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
    // Declared inside the loop so that each case is judged by what its own encoding logs.
    test::ScopedLogCapture log;
    const std::string encoded = EncodeForControlChannel(c.message);
    // The bytes are never changed, whatever the frame will do to them.
    std::string expected;
    // Serialised a second time, straight through protobuf, to have something independent of the
    // helper to compare with. The assertion matters for the empty case, where the helper's failure
    // result would look the same as a correct one.
    ASSERT_TRUE(c.message.SerializeToString(&expected));
    EXPECT_EQ(encoded, expected);
    if (c.expected_warning.empty()) {
      EXPECT_THAT(log.Messages("WARNING"), IsEmpty());
    } else {
      // ElementsAre asks for exactly one line, so a case to which both cuts apply must not log
      // both.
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
  // The zero byte lands at offset 279: 3 bytes of outer header, 6 + 7 for account and user, 3 for
  // the address's tag and length, then 260 letters. That is past 251, so the helper has to take
  // its length branch although find() did hit a zero byte.
  FromBrowser message = AccountReport("acme", "alice", nullptr);
  message.mutable_browser_info()->set_client_upgrade_regional_url(
      std::string(260, 'u') + '\0' + "tail");
  test::ScopedLogCapture log;
  EncodeForControlChannel(message);
  const std::vector<std::string> warnings = log.Messages("WARNING");
  // Stops the test here if the count is wrong, since the next line reads the first element.
  ASSERT_THAT(warnings, SizeIs(1));
  EXPECT_THAT(warnings[0], HasSubstr("it will arrive cut at 251 bytes"));
}

// The decoder measures its input with strlen, so what follows the first zero byte cannot affect
// the result. In the first text that leaves 7 bytes, a complete announcement, and the trailing
// 0xff 0xff is not seen.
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
  // strlen stops after 5 bytes. The outer length promises 5 bytes of content but only 3 follow it,
  // so the parse fails instead of yielding a shortened version.
  EXPECT_FALSE(DecodeFromControlChannel(cut.c_str(), &message));

  EXPECT_FALSE(DecodeFromControlChannel(nullptr, &message));
  EXPECT_FALSE(DecodeFromControlChannel(text.c_str(), nullptr));
}

// An empty version still selects the body: the result encodes as 0x0a 0x00, unlike a default
// ToBrowser, which encodes to nothing.
ToBrowser Announcement(const std::string& version) {
  ToBrowser message;
  message.mutable_upgrade_available()->set_version(version);
  return message;
}

// Takes the lite base class so that it serves both directions of the protocol. A failure is
// reported with EXPECT because gtest's ASSERT macros return without a value and cannot be used in
// a function that returns a string.
std::string Serialized(const google::protobuf::MessageLite& message) {
  std::string bytes;
  EXPECT_TRUE(message.SerializeToString(&bytes));
  return bytes;
}

// What the companion and the browser read on the wire, byte for byte.
TEST(ControlMessagesTest, EncodesEachMessageAsTheWireFixesIt) {
  const std::string empty_url;
  // Gives a body of 102 + 4 + 10 = 116 bytes, still below 128, the point from which a length takes
  // two bytes.
  const std::string long_name(100, 'n');
  FromBrowser empty_fields;
  // The call is made for its side effect: it selects the body without setting a field in it, which
  // must still be written as a tag and a zero length.
  empty_fields.mutable_browser_info();
  struct Case {
    const char* name;
    std::string encoded;
    std::string expected;
  };
  // Lengths are spelled as sums to show their parts. In the first report, 4 + 5 are the characters
  // of account and user, and 14 is their two tag and length pairs plus the 10 bytes of the
  // version: 23 in all. Fields come out in order of field number, so the address (0x1a) precedes
  // the version (0x22) although the builder sets it last.
  const Case cases[] = {
      {"acceptance", Serialized(Confirmation(true)),
       Bytes({0x12, 0x02, 0x08, 0x01})},
      {"refusal", Serialized(Confirmation(false)), Bytes({0x12, 0x00})},
      {"account report", Serialized(AccountReport("acme", "alice", nullptr)),
       Bytes({0x0a, 4 + 5 + 14, 0x0a, 4, 'a', 'c', 'm', 'e', 0x12, 5, 'a', 'l',
              'i', 'c', 'e', 0x22, 0x08}) +
           "1.1.0.50"},
      {"account report near the one-byte length",
       Serialized(AccountReport(long_name, "bo", nullptr)),
       Bytes({0x0a, 100 + 2 + 14, 0x0a, 100}) + long_name +
           Bytes({0x12, 2, 'b', 'o', 0x22, 0x08}) + "1.1.0.50"},
      {"empty account and user", Serialized(empty_fields), Bytes({0x0a, 0x00})},
      {"empty regional address is still written",
       Serialized(AccountReport("", "", &empty_url)),
       Bytes({0x0a, 0x0c, 0x1a, 0x00, 0x22, 0x08}) + "1.1.0.50"},
      {"empty FromBrowser", Serialized(FromBrowser()), ""},
      {"announcement", Serialized(Announcement("2.0.1.7")),
       Bytes({0x0a, 7 + 2, 0x0a, 7}) + "2.0.1.7"},
      {"announcement with an empty version", Serialized(Announcement("")),
       Bytes({0x0a, 0x00})},
      {"empty ToBrowser", Serialized(ToBrowser()), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.encoded, c.expected);
  }
}

// Covers the optional address both ways: present with its value, and absent so that has_ answers
// false.
TEST(ControlMessagesTest, ReadsTheReportAndConfirmationBack) {
  const std::string url = "https://eu.updates.example/";
  FromBrowser report;
  ASSERT_TRUE(
      report.ParseFromString(Serialized(AccountReport("acme", "al", &url))));
  ASSERT_EQ(report.body_case(), FromBrowser::kBrowserInfo);
  EXPECT_EQ(report.browser_info().account_name(), "acme");
  EXPECT_EQ(report.browser_info().user(), "al");
  EXPECT_EQ(report.browser_info().version(), "1.1.0.50");
  ASSERT_TRUE(report.browser_info().has_client_upgrade_regional_url());
  EXPECT_EQ(report.browser_info().client_upgrade_regional_url(), url);

  FromBrowser without_url;
  ASSERT_TRUE(without_url.ParseFromString(
      Serialized(AccountReport("acme", "al", nullptr))));
  EXPECT_FALSE(without_url.browser_info().has_client_upgrade_regional_url());

  // Read from raw bytes, not from the builder: the flag is missing on the wire and must come back
  // as false, while body_case() still tells a refusal from a message without a body.
  FromBrowser refusal;
  ASSERT_TRUE(refusal.ParseFromString(Bytes({0x12, 0x00})));
  ASSERT_EQ(refusal.body_case(), FromBrowser::kUpgradeConfirmation);
  EXPECT_FALSE(refusal.upgrade_confirmation().confirmed());
}

// Each input must make the parse fail as a whole. The second one promises 127 bytes and has 2; in
// the third, both bytes after the tag have the high bit set, which says that another byte follows.
TEST(ControlMessagesTest, RefusesInvalidUtf8AndTruncatedInput) {
  const std::string announcement = Serialized(Announcement("1.2"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {"invalid UTF-8 in the version", Bytes({0x0a, 0x03, 0x0a, 0x01, 0xff})},
      {"a length past the end", Bytes({0x0a, 0x7f, 0x0a, 0x00})},
      {"a varint never ending", Bytes({0x08, 0xff, 0xff})},
  };
  // Starts at 1 because zero bytes are a valid, empty message. The full encoding has 7 bytes, so
  // cuts to 1 through 6 are tried; each lacks a length or some of the bytes a length promises.
  for (size_t size = 1; size < announcement.size(); ++size)
    cases.push_back({"announcement cut to " + std::to_string(size) + " bytes",
                     announcement.substr(0, size)});
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ToBrowser message;
    EXPECT_FALSE(message.ParseFromString(bytes));
  }
}

// A later companion may send what this schema does not know: it is skipped,
// not refused, and written back after the declared fields.
TEST(ControlMessagesTest, CarriesUnknownFieldsAfterTheDeclaredOnes) {
  // 0x12 is field 2 with a length. The parse succeeds, yet no body is selected, so a reader must
  // check body_case() and not rely on the parse result alone.
  ToBrowser only_field_2;
  ASSERT_TRUE(only_field_2.ParseFromString(Bytes({0x12, 0x01, 'x'})));
  EXPECT_EQ(only_field_2.body_case(), ToBrowser::BODY_NOT_SET);

  ToBrowser mixed;
  // Field 3 (0x18, value 5) comes before the announcement here, but is written after it below, so
  // a message that is parsed and serialised again need not keep its byte order.
  ASSERT_TRUE(
      mixed.ParseFromString(Bytes({0x18, 0x05, 0x0a, 0x03, 0x0a, 0x01, '3'})));
  EXPECT_EQ(mixed.upgrade_available().version(), "3");
  EXPECT_EQ(Serialized(mixed),
            Bytes({0x0a, 0x03, 0x0a, 0x01, '3', 0x18, 0x05}));
}

// Collects what the protobuf runtime logs during the object's lifetime. The runtime takes a plain
// function as its handler, which can't carry an object, so the static pointer leads Record to the
// live recorder's storage. Recorders must not overlap: destroying an inner one would clear the
// pointer for the outer one as well.
class ProtobufLogRecorder {
 public:
  ProtobufLogRecorder() {
    // Set before the handler is installed, so that the first message already has somewhere to go.
    lines_ = &lines_storage_;
    previous_ = google::protobuf::SetLogHandler(&Record);
  }
  // Puts the former handler back before clearing the pointer, the reverse of the constructor's
  // order.
  ~ProtobufLogRecorder() {
    google::protobuf::SetLogHandler(previous_);
    lines_ = nullptr;
  }
  // The reference points into the recorder and is valid only while the recorder lives.
  const std::vector<std::string>& lines() const { return lines_storage_; }

 private:
  static void Record(google::protobuf::LogLevel,
                     const char*,
                     int,
                     const std::string& message) {
    if (lines_)
      lines_->push_back(message);
  }

  static inline std::vector<std::string>* lines_ = nullptr;
  std::vector<std::string> lines_storage_;
  google::protobuf::LogHandler* previous_ = nullptr;
};

// Serialising reports a string that is not UTF-8 by its full field name and
// writes the bytes all the same; parsing them back fails.
TEST(ControlMessagesTest, ReportsInvalidUtf8WhenSerializing) {
  // Neither 0xff nor 0xfe can occur anywhere in UTF-8, so the string is invalid at its first byte.
  const std::string bad = "\xff\xfe";
  const std::string good = "ok";
  FromBrowser bad_account = AccountReport(bad, good, nullptr);
  FromBrowser bad_user = AccountReport(good, bad, nullptr);
  FromBrowser bad_url = AccountReport(good, good, &bad);
  FromBrowser bad_version = AccountReport(good, good, nullptr);
  // The builder fixes the version, so the bad one is set afterwards over a report that is
  // otherwise good.
  bad_version.mutable_browser_info()->set_version(bad);
  struct Case {
    const char* field;
    // Points to the messages above, which must outlive the loop; the base class lets one table
    // hold both message types.
    const google::protobuf::MessageLite* message;
  };
  const ToBrowser bad_announcement = Announcement(bad);
  const Case cases[] = {
      {"UpgradeAvailable.version", &bad_announcement},
      {"ZelkBrowserInfo.account_name", &bad_account},
      {"ZelkBrowserInfo.user", &bad_user},
      {"ZelkBrowserInfo.client_upgrade_regional_url", &bad_url},
      {"ZelkBrowserInfo.version", &bad_version},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string encoded;
    // A new recorder for each case, so the single expected line can't come from an earlier one. It
    // is gone again before the recorder after the loop is made.
    ProtobufLogRecorder recorder;
    EXPECT_TRUE(c.message->SerializeToString(&encoded));
    ASSERT_THAT(recorder.lines(), SizeIs(1));
    EXPECT_THAT(recorder.lines()[0],
                HasSubstr(std::string("'") + c.field + "'"));
    EXPECT_THAT(recorder.lines()[0], HasSubstr("serializing"));
    // Success from SerializeToString therefore does not mean that the other side can read the
    // result: the bad bytes are in it unchanged.
    EXPECT_NE(encoded.find(bad), std::string::npos);
    // The receiving side refuses what was written.
    std::unique_ptr<google::protobuf::MessageLite> parsed(c.message->New());
    // New() makes an empty message of the same concrete type as the case's, so the right schema
    // does the refusing.
    EXPECT_FALSE(parsed->ParseFromString(encoded));
  }
  // Takes in the complaint that this serialisation logs too; only the bytes are compared here.
  ProtobufLogRecorder recorder;
  EXPECT_EQ(Serialized(bad_announcement),
            Bytes({0x0a, 0x04, 0x0a, 0x02, 0xff, 0xfe}));
}

// With the lite runtime the debug text is an address without any field values, so it is of no use
// for logging what a message holds.
TEST(ControlMessagesTest, DebugTextIsTheLiteRuntimes) {
  EXPECT_THAT(Announcement("1.2").ShortDebugString(),
              ::testing::StartsWith("MessageLite at 0x"));
}

}  // namespace
}  // namespace zelk
