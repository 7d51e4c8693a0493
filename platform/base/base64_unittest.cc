/*
 * Checks the encoders and both decoders against fixed pairs, an append and all 256 byte values,
 * then that malformed text is refused without touching the output.
 */
#include "base/base64.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(Base64Test, KnownVectorsRoundTrip) {
  struct {
    std::string plain;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.plain), c.encoded);
    // Starts non-empty so that the empty case shows a successful decode replacing old content.
    std::string decoded = "stale";
    ASSERT_TRUE(Base64Decode(c.encoded, &decoded)) << c.encoded;
    EXPECT_EQ(decoded, c.plain);
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(c.encoded);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.plain);
  }
  // Holds each byte value once; 256 is 85 * 3 + 1, so the encoded text also ends in two '='.
  std::vector<uint8_t> all(256);
  for (size_t i = 0; i < all.size(); ++i) {
    all[i] = static_cast<uint8_t>(i);
  }
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  std::string appended = "prefix:";
  Base64EncodeAppend(std::vector<uint8_t>{'h', 'i'}, &appended);
  EXPECT_EQ(appended, "prefix:aGk=");
}

TEST(Base64Test, InvalidInputIsRefusedAndOutputKept) {
  // Wrong lengths, excess or misplaced padding, whitespace and characters outside the alphabet.
  // "Zg==Zg==" has a valid length but fails on the '=' in its middle.
  for (const char* bad :
       {"Zg", "Zg=", "Zm9", "Z===", "====", "Zm9v\n", " Zm9v", "Zm 9v",
        "Zm9v====", "Zg==Zg==", "Zm=v", "Zm9$", "Zm9-", "Zm9_"}) {
    std::string output = "kept";
    EXPECT_FALSE(Base64Decode(bad, &output)) << bad;
    EXPECT_EQ(output, "kept") << bad;
    EXPECT_FALSE(Base64Decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace base
