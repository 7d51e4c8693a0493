/*
 * Checks that the trace macros compile with ordinary arguments but never evaluate them, using a
 * lambda that counts its calls.
 */
#include "base/trace_event/trace_event.h"

#include "gtest/gtest.h"

namespace {

TEST(TraceEventTest, MacrosCompileAndDoNotEvaluateArguments) {
  int evaluated = 0;
  auto touch = [&] { return ++evaluated; };
  TRACE_EVENT0("zelk", "AutoUpdateThread::Initialize");
  TRACE_EVENT1("zelk", "Config::read_extension_data", "keys", touch());
  TRACE_EVENT2("zelk", "Rotate", "size", touch(), "limit", 10);
  TRACE_EVENT_INSTANT0("zelk", "Blocked", TRACE_EVENT_SCOPE_THREAD);
  TRACE_EVENT_INSTANT1("zelk", "Blocked", TRACE_EVENT_SCOPE_PROCESS, "url",
                       touch());
  // Three macros mention touch(), so evaluating any of them would raise the count.
  EXPECT_EQ(evaluated, 0);
}

}  // namespace
