// The main of the product log's tests: a copy started with "--child-role" plays
// its part and exits; otherwise the tests run.
#include "base/command_line.h"
#include "gtest/gtest.h"
#include "zelk/test/logging_test_processes.h"

int main(int argc, char** argv) {
  base::CommandLine::Init(argc, argv);
  if (std::optional<int> exit_code = zelk::test::MaybeRunChildRole())
    return *exit_code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
