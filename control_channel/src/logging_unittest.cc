/*
 * Follows a log line from its template to its target: filling placeholders, picking stream and
 * prefix, handing over to a Logger, and staying whole and in order among threads and plain stdio
 * output. Tests that capture a stream call Read inside a block and compare after it: Read needs
 * the live capture, and a failure message printed to stdout during the capture would end up in the
 * temporary file.
 */
#include "control_channel/src/logging.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "control_channel/src/client.h"
#include "control_channel/src/test/recording_logger.h"
#include "control_channel/src/test/stream_capture.h"
#include "gtest/gtest.h"

namespace zelk::ipc {
namespace {

using test::RecordingLogger;
using test::ScopedStreamCapture;

TEST(LoggingTest, FormatsPlaceholdersLeftToRight) {
  EXPECT_EQ(format_message("Client {} connected successfully!", "123_abc"),
            "Client 123_abc connected successfully!");
  // Once the arguments run out, the rest of the template is copied as it stands, holes included.
  EXPECT_EQ(format_message("{} and {}", "one"), "one and {}");
  EXPECT_EQ(format_message("no holes", "dropped", 7), "no holes");
  // The search continues behind the filled hole in the template, so braces brought in by an
  // argument stay text.
  EXPECT_EQ(format_message("x{}y", "{}"), "x{}y");
  EXPECT_EQ(format_message("[{}]", ""), "[]");
  EXPECT_EQ(format_message("{ } {", 1), "{ } {");
  EXPECT_EQ(format_message("{}{}{}", 1, -2, "z"), "1-2z");
  EXPECT_EQ(format_message("Status: {}", ConnectionStatus::FAILED),
            "Status: 3");
  EXPECT_EQ(format_message("type: {}", MessageType::SERVER_MESSAGE), "type: 5");
  // A std::string is appended by its length, so the zero byte and the "b" behind it survive; a
  // const char* would end after the "a".
  EXPECT_EQ(format_message("{}", std::string("a\0b", 3)),
            std::string("a\0b", 3));
  // Both extremes take 20 characters, which fit the 24-byte digit buffer. A bool is printed
  // through int, hence the 1.
  EXPECT_EQ(format_message("{} {} {}", std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<uint64_t>::max(), true),
            "-9223372036854775808 18446744073709551615 1");
}

TEST(LoggingTest, InfoAndWarningGoToStandardOutputErrorToStandardError) {
  std::string out, err;
  {
    ScopedStreamCapture capture_out(stdout);
    ScopedStreamCapture capture_err(stderr);
    log_info(nullptr, "Client {} connected successfully!", "id_1");
    log_warning(nullptr, "[UNKNOWN MESSAGE] {}", "w");
    log_error(nullptr, "Client not connected! Status: {}", 0);
    // Level 9 matches no case in SinkFor and gets its fallback, stdout with the "[LOG]" prefix.
    log_message(nullptr, static_cast<LogLevel>(9), "other");
    out = capture_out.Read();
    err = capture_err.Read();
  }
  EXPECT_EQ(out,
            "[INFO] Client id_1 connected successfully!\n"
            "[WARNING] [UNKNOWN MESSAGE] w\n"
            "[LOG] other\n");
  EXPECT_EQ(err, "[ERROR] Client not connected! Status: 0\n");
}

TEST(LoggingTest, LoggerReceivesLinesAsPercentS) {
  auto logger = std::make_shared<RecordingLogger>();
  std::string out;
  {
    ScopedStreamCapture capture_out(stdout);
    // The "%d" and the argument's "%s" must arrive as plain text. They do because the finished
    // line is passed as the argument of "%s"; used as the format itself, it would make vsnprintf
    // fetch arguments that were not passed.
    log_error(logger, "with %d {}", "100%s");
    out = capture_out.Read();
  }
  EXPECT_EQ(out, "");
  const auto lines = logger->lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, 4);
  EXPECT_EQ(lines[0].function, "log_message");
  EXPECT_EQ(lines[0].line, 66);
  EXPECT_EQ(lines[0].format, "%s");
  EXPECT_EQ(lines[0].text, "with %d 100%s");
}

TEST(LoggingTest, LinesFromManyThreadsStayWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  // Short lines, and lines longer than both the line's own buffer and what a
  // pipe writes in one piece.
  for (const size_t size : {size_t{100}, size_t{5000}}) {
    SCOPED_TRACE(size);
    std::string out;
    {
      ScopedStreamCapture capture_out(stdout);
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, size] {
          // Each thread repeats a letter of its own, "a" to "h", so a line mixed from two threads
          // shows a second letter or a wrong length.
          const std::string payload(size, static_cast<char>('a' + t));
          for (int i = 0; i < kLines; ++i)
            log_info(nullptr, "{}", payload);
        });
      }
      // The writers must be done before Read, which moves the file offset that the redirected
      // stdout shares.
      for (auto& thread : threads)
        thread.join();
      out = capture_out.Read();
    }
    std::istringstream lines(out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
      ++count;
      // "[INFO] " has 7 characters, so lines are 107 or 5007 long. Checking this first keeps
      // line[7] inside the line.
      ASSERT_EQ(line.size(), 7u + size) << line;
      ASSERT_EQ(line.substr(0, 7), "[INFO] ");
      ASSERT_EQ(line.substr(7), std::string(size, line[7])) << line;
    }
    EXPECT_EQ(count, kThreads * kLines);
  }
}

TEST(LoggingTest, LinesFollowWhatTheStreamStillBuffers) {
  std::string out, err;
  {
    ScopedStreamCapture capture_out(stdout);
    ScopedStreamCapture capture_err(stderr);
    // Without a line end, stdio keeps these in the stream's buffer.
    std::fputs("pending ", stdout);
    // The log line goes out by write(2), past the stream's buffer, so WriteLine has to flush
    // "pending " first; otherwise that text would come out behind the line.
    log_info(nullptr, "first {}", 1);
    std::fputs("between ", stdout);
    log_warning(nullptr, "second");
    std::fputs("after\n", stdout);
    std::fputs("error stream ", stderr);
    log_error(nullptr, "third");
    // No log line follows "after" on stdout, so it is the flush in Read that brings it into the
    // file.
    out = capture_out.Read();
    err = capture_err.Read();
  }
  EXPECT_EQ(out, "pending [INFO] first 1\nbetween [WARNING] second\nafter\n");
  EXPECT_EQ(err, "error stream [ERROR] third\n");
}

TEST(LoggingTest, LongLinesArriveWhole) {
  const std::string text(3000, 'L');
  auto logger = std::make_shared<RecordingLogger>();
  std::string out;
  {
    ScopedStreamCapture capture_out(stdout);
    // After the prefix and "<" the line holds 8 characters; 8 + 3000 exceeds the 1024-byte buffer,
    // so Spill moves them to the string, and ">" is appended there.
    log_info(nullptr, "<{}>", text);
    log_info(logger, "<{}>", text);
    log_message(nullptr, LogLevel::LOG_INFO, text);
    out = capture_out.Read();
  }
  EXPECT_EQ(out, "[INFO] <" + text + ">\n[INFO] " + text + "\n");
  ASSERT_EQ(logger->lines().size(), 1u);
  EXPECT_EQ(logger->lines()[0].text, "<" + text + ">");
}

}  // namespace
}  // namespace zelk::ipc
