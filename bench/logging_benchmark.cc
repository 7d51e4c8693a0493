// Lines per second through LOG(ZELK) into a file set up as the product log
// (file only, process id, thread id and timestamp), next to a bare loop of one
// write(2) per line of the same length to a file opened for appending. Both run
// in the same process, one after the other.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/logging.h"
#include "benchmark/benchmark.h"

namespace {

// Removed with everything in it when the benchmark exits.
std::string TempDir() {
  static base::ScopedTempDir dir;
  if (!dir.IsValid() && !dir.CreateUniqueTempDir())
    abort();
  return dir.GetPath().value();
}

void SetUpProductLogging(const std::string& path) {
  logging::LoggingSettings settings;
  settings.logging_dest = logging::LOG_TO_FILE;
  settings.log_file_path = path;
  settings.delete_old = logging::DELETE_OLD_LOG_FILE;
  logging::InitLogging(settings);
  logging::SetMinLogLevel(logging::LOGGING_ZELK);
  logging::SetLogItems(true, true, true, false);
}

// The length of one line as the logging path writes it, so the bare loop writes
// the same bytes.
size_t LoggedLineLength() {
  std::string path = TempDir() + "/sample.log";
  SetUpProductLogging(path);
  LOG(ZELK) << "zelk::LogBenchmark::Run - benchmark line number " << 1000000;
  logging::CloseLogFile();
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line.size() + 1;
}

void BM_LogZelkToFile(benchmark::State& state) {
  std::string path = TempDir() + "/product.log";
  SetUpProductLogging(path);
  int n = 1000000;
  for (auto _ : state) {
    LOG(ZELK) << "zelk::LogBenchmark::Run - benchmark line number " << n;
    // Keeps the number (and with it the line length) at seven digits.
    n = n == 9999999 ? 1000000 : n + 1;
  }
  logging::ResetLoggingForTesting();
  unlink(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogZelkToFile);

// INFO below the product's minimum: the message is never built.
void BM_LogInfoBelowMinimum(benchmark::State& state) {
  std::string path = TempDir() + "/dropped.log";
  SetUpProductLogging(path);
  int n = 0;
  for (auto _ : state) {
    LOG(INFO) << "zelk::LogBenchmark::Run - dropped line " << n;
    benchmark::DoNotOptimize(++n);
  }
  logging::ResetLoggingForTesting();
  unlink(path.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogInfoBelowMinimum);

void BM_BareWriteLoop(benchmark::State& state) {
  static const size_t length = LoggedLineLength();
  std::string line(length - 1, 'x');
  line += '\n';
  std::string path = TempDir() + "/bare.log";
  int fd = open(path.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  for (auto _ : state) {
    ssize_t written = write(fd, line.data(), line.size());
    benchmark::DoNotOptimize(written);
  }
  close(fd);
  unlink(path.c_str());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("line of " + std::to_string(length) + " bytes");
}
BENCHMARK(BM_BareWriteLoop);

}  // namespace

BENCHMARK_MAIN();
