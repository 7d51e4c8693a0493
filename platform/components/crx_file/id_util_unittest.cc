/*
 * Checks the generated identifiers against a known digest, and the validity check at its limits of
 * length and alphabet.
 */
#include "components/crx_file/id_util.h"

#include "gtest/gtest.h"

namespace crx_file::id_util {
namespace {

TEST(IdUtilTest, GeneratesTheDigestAsLetters) {
  // SHA-256("") begins e3b0c442 98fc1c14 9afbf4c8 996fb924.
  EXPECT_EQ(GenerateId(""), "odlameecjipmbmbejkplpemijjgpljce");
  EXPECT_TRUE(
      IdIsValid(GenerateIdForPath(base::FilePath("zelk_extension/extension"))));
  // Only the paths' text is hashed, so neither directory has to exist.
  EXPECT_NE(GenerateIdForPath(base::FilePath("a")),
            GenerateIdForPath(base::FilePath("b")));
}

TEST(IdUtilTest, ValidIdentifiersAre32LettersFromAToP) {
  EXPECT_TRUE(IdIsValid("hcnmodlpagfkbejihmocnpadlgfkebjo"));
  // The last five are 31 characters, 33 characters, a letter past p, an upper-case letter and a
  // digit.
  for (const char* id :
       {"", "hcnmodlpagfkbejihmocnpadlgfkebj",
        "hcnmodlpagfkbejihmocnpadlgfkebjoa", "hcnmodlpagfkbejihmocnpadlgfkebjq",
        "Hcnmodlpagfkbejihmocnpadlgfkebjo",
        "hcnmodlpagfkbejihmocnpadlgfkeb1o"}) {
    EXPECT_FALSE(IdIsValid(id)) << id;
  }
}

}  // namespace
}  // namespace crx_file::id_util
