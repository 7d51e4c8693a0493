/*
 * Checks version parsing and comparison through two tables. The parsing table pairs each text with
 * the numbers expected from it, and the comparison table pairs two texts with the sign expected
 * from CompareTo. Cases outside the tables cover printing, the other constructors and invalid
 * versions.
 */
#include "base/version.h"

#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(VersionTest, Parsing) {
  struct {
    const char* input;
    // Left empty when the text must be refused, so the expected validity follows from this field
    // and needs no flag of its own.
    std::vector<uint32_t> components;
  } cases[] = {
      {"148.0.7778.0", {148, 0, 7778, 0}},
      {"1.1.0.50", {1, 1, 0, 50}},
      {"0", {0}},
      {"1.02", {1, 2}},  // Leading zeros only matter in the first component.
      {"4294967295", {4294967295u}},
      {"", {}},
      {" 1.0", {}},
      {"1.0 ", {}},
      {"1.", {}},
      {".1", {}},
      {"1..0", {}},
      {"+1.0", {}},
      {"1.+0", {}},
      {"-1.0", {}},
      {"1.a", {}},
      {"01.0", {}},
      {"4294967296", {}},
      {"1.0.0.0.0.0.0.0.0.0.0.0.0.1",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    const Version version(c.input);
    EXPECT_EQ(version.IsValid(), !c.components.empty())
        << "'" << c.input << "'";
    EXPECT_EQ(version.components(), c.components) << "'" << c.input << "'";
  }
  EXPECT_EQ(Version("1.02").GetString(), "1.2");
  EXPECT_EQ(Version("x").GetString(), "invalid");
  EXPECT_EQ(Version(std::vector<uint32_t>{1, 2}).GetString(), "1.2");
  // A default-constructed version has no components, unlike "0", which has one and is valid.
  EXPECT_FALSE(Version().IsValid());
}

TEST(VersionTest, Comparison) {
  struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"148.0.7778.0", "148.0.7778.0", 0},
      {"148.0.7778.0", "148.0.7778", 0},
      {"1.0", "1.0.0.0", 0},
      {"148.0.7778.0", "148.0.7779.0", -1},
      {"148.0.7778.1", "148.0.7778", 1},
      {"149", "148.99.99.99", 1},
      {"1.10", "1.9", 1},  // Numbers, not text.
      {"2.0", "10.0", -1},
      {"4294967295", "4294967294", 1},
  };
  for (const auto& c : cases) {
    const Version a(c.a);
    const Version b(c.b);
    EXPECT_EQ(a.CompareTo(b), c.expected) << c.a << " vs " << c.b;
    // Swapping the operands must flip the sign, which also runs the zero padding with the shorter
    // version on the other side.
    EXPECT_EQ(b.CompareTo(a), -c.expected) << c.b << " vs " << c.a;
    // Each operator is held to the same expected sign, so none can disagree with CompareTo.
    EXPECT_EQ(a == b, c.expected == 0);
    EXPECT_EQ(a != b, c.expected != 0);
    EXPECT_EQ(a < b, c.expected < 0);
    EXPECT_EQ(a <= b, c.expected <= 0);
    EXPECT_EQ(a > b, c.expected > 0);
    EXPECT_EQ(a >= b, c.expected >= 0);
  }
  // Invalid text never crashes a comparison and never counts as newer.
  EXPECT_LT(Version("garbage"), Version("0"));
  EXPECT_GT(Version("148.0.7778.0"), Version(""));
  EXPECT_EQ(Version("a"), Version("b"));
}

}  // namespace
}  // namespace base
