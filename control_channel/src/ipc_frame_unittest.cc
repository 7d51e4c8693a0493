/*
 * Checks the exact bytes that make_frame lays out, and the type and text recovered from messages
 * shorter than, equal to and longer than a frame.
 */
#include "control_channel/src/ipc_frame.h"

#include <cstring>
#include <string>

#include "gtest/gtest.h"

namespace zelk::ipc {
namespace {

std::string Bytes(const IpcFrame& frame) {
  // The explicit size keeps the zero bytes in the string.
  return std::string(reinterpret_cast<const char*>(&frame), sizeof(frame));
}

TEST(IpcFrameTest, BuildsTypeLittleEndianAndZeroFilledText) {
  const IpcFrame frame = make_frame(MessageType::CLIENT_MESSAGE, "abc", 3);
  const std::string bytes = Bytes(frame);
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x00\x00\x00", 4));
  EXPECT_EQ(bytes.substr(4, 3), "abc");
  // 4 type bytes and 3 letters leave 249 of the 256.
  EXPECT_EQ(bytes.substr(7), std::string(249, '\0'));
}

TEST(IpcFrameTest, CutsTextAt251Bytes) {
  const struct {
    size_t length;
    // 251 is the last length that fits whole; at 252 one byte gives way to the closing zero.
    size_t copied;
  } kCases[] = {{0, 0}, {1, 1}, {250, 250}, {251, 251}, {252, 251}, {400, 251}};
  const std::string source(400, 'x');
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    const std::string bytes =
        Bytes(make_frame(MessageType::BROADCAST, source.data(), c.length));
    EXPECT_EQ(bytes.substr(4, c.copied), std::string(c.copied, 'x'));
    EXPECT_EQ(bytes.substr(4 + c.copied), std::string(252 - c.copied, '\0'));
    EXPECT_EQ(bytes[255], '\0');
  }
}

TEST(IpcFrameTest, ReadsMessagesOfAnySize) {
  std::string full(256, 'y');
  std::memcpy(full.data(), "\x05\x00\x00\x00", 4);
  std::string longer = full + std::string(44, 'z');
  // Missing type bytes count as zero, so 02 01 00 reads as 0x102. Text ends at its first zero,
  // which drops "junk"; without one it fills all 252 bytes, one more than make_frame ever writes.
  const struct {
    std::string message;
    int32_t type;
    std::string text;
  } kCases[] = {
      {"", 0, ""},
      {std::string("\x03\x00", 2), 3, ""},
      {std::string("\x02\x01\x00", 3), 0x102, ""},
      {std::string("\x04\x00\x00\x00hi\0junk", 11), 4, "hi"},
      {full, 5, std::string(252, 'y')},
      {longer, 5, std::string(252, 'y')},
      {std::string("\xff\xff\xff\xff", 4), -1, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.message.size());
    const IpcFrame frame = read_frame(c.message.data(), c.message.size());
    EXPECT_EQ(frame.type, c.type);
    EXPECT_EQ(std::string(frame_text(frame)), c.text);
  }
}

TEST(IpcFrameTest, NullDataReadsAsZeroFrame) {
  const IpcFrame frame = read_frame(nullptr, 0);
  EXPECT_EQ(Bytes(frame), std::string(256, '\0'));
}

}  // namespace
}  // namespace zelk::ipc
