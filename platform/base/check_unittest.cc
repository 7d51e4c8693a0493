/*
 * Checks the message and abort of a failed check, and that a passing one skips its streamed
 * operands.
 */
#include "base/check.h"

#include "gtest/gtest.h"

namespace {

TEST(CheckDeathTest, FailedCheckAbortsWithConditionAndMessage) {
  int answer = 41;
  // The pattern is a regular expression, so literal dots are escaped.
  EXPECT_DEATH(CHECK(answer == 42) << "wrong answer", "Check failed: answer == 42\\. wrong answer");
  EXPECT_DEATH(CHECK_EQ(answer, 42), "\\(41 vs\\. 42\\)");
}

TEST(CheckTest, PassingCheckEvaluatesNoStreamOperand) {
  int evaluated = 0;
  auto touch = [&] { return ++evaluated; };
  CHECK(true) << touch();
  DCHECK_EQ(1, 1) << touch();
  EXPECT_EQ(evaluated, 0);
}

}  // namespace
