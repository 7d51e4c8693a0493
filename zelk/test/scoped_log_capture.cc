/*
 * Points the process's logging at a file in a private temporary directory and answers questions by
 * reading that file back. Nothing is cached: every query parses the file afresh, so it sees lines
 * logged since the last one. Logging settings belong to the whole process, so two captures must
 * not overlap.
 */
#include "zelk/test/scoped_log_capture.h"

#include <sstream>

#include "base/check.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"

namespace zelk::test {

ScopedLogCapture::ScopedLogCapture() {
  CHECK(temp_dir_.CreateUniqueTempDir());
  path_ = temp_dir_.GetPath().Append("capture.log").value();
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_FILE;
  settings.log_file_path = path_;
  settings.delete_old = logging::DELETE_OLD_LOG_FILE;
  CHECK(logging::InitLogging(settings));
  logging::SetMinLogLevel(logging::LOGGING_INFO);
}

ScopedLogCapture::~ScopedLogCapture() {
  // Runs before the members are destroyed, so logging is reset while the temporary directory still
  // exists.
  logging::ResetLoggingForTesting();
}

std::vector<ScopedLogCapture::Line> ScopedLogCapture::ReadLines() const {
  std::string contents;
  // The result is ignored, so a missing file reads as no lines.
  base::ReadFileToString(base::FilePath(path_), &contents);
  std::vector<Line> lines;
  std::istringstream stream(contents);
  std::string text;
  while (std::getline(stream, text)) {
    // "[pid:tid:time:SEVERITY:file:line] message"; a line without the prefix
    // continues the message before it (pretty-printed JSON, for one).
    const size_t prefix_end = text.find("] ");
    if (text.empty() || text[0] != '[' || prefix_end == std::string::npos) {
      // A continuation with no message before it is dropped.
      if (!lines.empty()) {
        lines.back().message += "\n" + text;
      }
      continue;
    }
    // "...:SEVERITY:path:line": the severity is the third item from the end
    // (the first when no other item is on).
    const std::string prefix = text.substr(1, prefix_end - 1);
    Line line;
    const size_t line_colon = prefix.rfind(':');
    // The test for zero matters: line_colon - 1 would wrap round to npos, and the search would
    // find the same colon again.
    const size_t path_colon = line_colon == std::string::npos || line_colon == 0
                                  ? std::string::npos
                                  : prefix.rfind(':', line_colon - 1);
    if (path_colon != std::string::npos) {
      // In "1:2:3:ZELK:a.cc:7" the last colon precedes 7, the next one back precedes a.cc and the
      // third precedes ZELK, which is cut out as the severity. In "ZELK:a.cc:7" there is no third
      // colon, so the cut starts at 0. With fewer than two colons the severity stays empty but the
      // message is kept.
      const size_t before = path_colon == 0 ? std::string::npos
                                            : prefix.rfind(':', path_colon - 1);
      const size_t start = before == std::string::npos ? 0 : before + 1;
      line.severity = prefix.substr(start, path_colon - start);
    }
    line.message = text.substr(prefix_end + 2);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> ScopedLogCapture::Messages(
    std::string_view severity) const {
  std::vector<std::string> messages;
  // ReadLines returns a fresh vector, so the texts can be moved out of it.
  for (Line& line : ReadLines()) {
    if (line.severity == severity) {
      messages.push_back(std::move(line.message));
    }
  }
  return messages;
}

std::vector<std::string> ScopedLogCapture::AllMessages() const {
  std::vector<std::string> messages;
  for (const Line& line : ReadLines()) {
    messages.push_back(line.severity + " " + line.message);
  }
  return messages;
}

bool ScopedLogCapture::Has(std::string_view severity,
                           std::string_view message) const {
  for (const Line& line : ReadLines()) {
    if (line.severity == severity && line.message == message) {
      return true;
    }
  }
  return false;
}

bool ScopedLogCapture::Contains(std::string_view text) const {
  for (const Line& line : ReadLines()) {
    // Searches the joined message, without prefix or severity, so a text containing "\n" can match
    // across continuation lines.
    if (line.message.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

void ScopedLogCapture::Clear() {
  // The log file is open for appending, so later lines start at the new end.
  CHECK(base::WriteFile(base::FilePath(path_), std::string_view()));
}

}  // namespace zelk::test
