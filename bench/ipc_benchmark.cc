// The control channel against a bare cppzmq DEALER, both talking to a ROUTER
// peer thread on loopback:
//   - round trip: send a frame, the peer answers with a BROADCAST, the
//     callback runs (the library through its flat interface);
//   - send latency while the library's receiver thread polls;
//   - one-way frames per second with the peer reading.
// The library writes a log line for every frame. Standard output is sent to
// a temporary file for the whole run (the flat interface has no logger of
// its own), so each line is a real write to a file; one more one-way run uses
// a Logger that writes to a buffered file instead. The report itself goes to
// the original standard output.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <zmq.hpp>

#include "control_channel/src/client.h"
#include "control_channel/src/ipc_frame.h"
#include "control_channel/src/ipc_utils.h"
#include "control_channel/src/logging.h"
#include "zelk_ipc.h"

namespace {

using Clock = std::chrono::steady_clock;
using zelk::ipc::IpcFrame;
using zelk::ipc::MessageType;

// The value also appears as the text "iterations:20000" in the keys main() looks up. Changing it
// here alone makes those lookups miss, and the summary then prints zeros for the latency figures.
constexpr int kLatencySamples = 20000;
// Frames per iteration, not per run: with the five iterations registered below, each one-way
// benchmark attempts 1,000,000 sends.
constexpr int kOneWayFrames = 200000;

// The process id separates concurrent runs and the counter separates calls within one run, so each
// call returns a new name.
std::string BenchServerName(const char* what) {
  static std::atomic<int> counter{0};
  return std::string("zelk_ipc_bench_") + what + "_" +
         std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

// A ROUTER on its own context and thread. In echo mode it answers every
// CLIENT_MESSAGE with a BROADCAST of the same text; otherwise it only reads.
class RouterPeer {
 public:
  // The socket is bound before the constructor returns, so a client can use server_name() right
  // away.
  RouterPeer(const char* what, bool echo)
      : context_(1), socket_(context_, zmq::socket_type::router), echo_(echo) {
    // With no linger, closing the socket discards unsent messages instead of holding up the
    // context's shutdown. Options are set before bind, since ZeroMQ applies the queue limits only
    // to later binds and connects.
    socket_.set(zmq::sockopt::linger, 0);
    socket_.set(zmq::sockopt::rcvhwm, 100);
    socket_.set(zmq::sockopt::sndhwm, 100);
    // An address already in use leads to another try under a fresh name. Attempts 0 to 50 may fail
    // this way; the next failure, or any other error at once, is thrown to the caller.
    for (int attempt = 0;; ++attempt) {
      server_name_ = BenchServerName(what);
      try {
        socket_.bind(zelk::ipc::endpoint_for_server(server_name_));
        break;
      } catch (const zmq::error_t& e) {
        if (e.num() != EADDRINUSE || attempt > 50)
          throw;
      }
    }
    // Started last, when all it uses is ready and nothing more can throw. From here on the socket
    // belongs to this thread alone, as ZeroMQ sockets must not be used from two threads at once.
    thread_ = std::thread([this] { Run(); });
  }

  // The join must come before the members are destroyed, because Run() still uses the socket until
  // it sees the flag. With no traffic that takes at most about one 20 ms poll.
  ~RouterPeer() {
    stop_ = true;
    thread_.join();
  }

  const std::string& server_name() const { return server_name_; }
  long received() const { return received_.load(); }

 private:
  void Run() {
    while (!stop_) {
      zmq_pollitem_t items[] = {{socket_.handle(), 0, ZMQ_POLLIN, 0}};
      // The timeout bounds how long a stop request goes unnoticed. A timeout (0) and an error (-1)
      // both go back to the check of stop_.
      if (zmq_poll(items, 1, 20) <= 0)
        continue;
      // A ROUTER puts the sender's identity in front of each message it delivers, so one frame
      // from a DEALER arrives as two parts.
      zmq::message_t identity, payload;
      // Takes everything already queued before polling again. The second part can be read with a
      // blocking call because ZeroMQ delivers the parts of a message together.
      while (socket_.recv(identity, zmq::recv_flags::dontwait)) {
        if (!socket_.recv(payload, zmq::recv_flags::none))
          break;
        // Counted before the type is looked at, so a client's CONNECT frame is included; the
        // library's one-way benchmarks allow for it with sent + 1. Relaxed order is enough, as no
        // other data is published through the counter.
        received_.fetch_add(1, std::memory_order_relaxed);
        if (!echo_)
          continue;
        IpcFrame frame = zelk::ipc::read_frame(payload.data(), payload.size());
        // Other frames get no answer, so the CONNECT frame causes no broadcast and the first
        // callback belongs to the warm-up message.
        if (frame.type != static_cast<int32_t>(MessageType::CLIENT_MESSAGE))
          continue;
        frame.type = static_cast<int32_t>(MessageType::BROADCAST);
        // The identity goes first and tells the ROUTER which connection gets the reply; it is not
        // sent on to the client.
        socket_.send(identity, zmq::send_flags::sndmore);
        socket_.send(zmq::buffer(&frame, sizeof(frame)), zmq::send_flags::none);
      }
    }
  }

  // Declared before the socket and so destroyed after it: ending a context waits until its sockets
  // are closed.
  zmq::context_t context_;
  zmq::socket_t socket_;
  std::string server_name_;
  bool echo_;
  std::atomic<bool> stop_{false};
  std::atomic<long> received_{0};
  std::thread thread_;
};

// A DEALER with the library's options, driven directly.
class BareDealer {
 public:
  explicit BareDealer(const std::string& server_name)
      : context_(1), socket_(context_, zmq::socket_type::dealer) {
    socket_.set(zmq::sockopt::linger, 0);
    // A stalled peer makes a call give up after one second, which Send() and Receive() report as
    // false instead of hanging the benchmark.
    socket_.set(zmq::sockopt::sndtimeo, 1000);
    socket_.set(zmq::sockopt::rcvtimeo, 1000);
    // A DEALER with a full queue blocks in send rather than dropping the message, so the one-way
    // loop is slowed to the pace of the connection and its reader.
    socket_.set(zmq::sockopt::sndhwm, 100);
    socket_.set(zmq::sockopt::rcvhwm, 100);
    socket_.set(zmq::sockopt::routing_id, zmq::str_buffer("bare_dealer"));
    // Returns before the connection is established; the round-trip benchmark therefore makes one
    // untimed exchange first.
    socket_.connect(zelk::ipc::endpoint_for_server(server_name));
  }

  // Sends the whole fixed-size IpcFrame however short the text is. The result is false when the
  // send timed out; other socket errors throw.
  bool Send(const char* text) {
    const IpcFrame frame = zelk::ipc::make_frame(MessageType::CLIENT_MESSAGE,
                                                 text, std::strlen(text));
    zmq::message_t message(sizeof(frame));
    std::memcpy(message.data(), &frame, sizeof(frame));
    return socket_.send(message, zmq::send_flags::none).has_value();
  }

  // On a timeout returns false and leaves *frame as it was.
  bool Receive(IpcFrame* frame) {
    zmq::message_t message;
    if (!socket_.recv(message, zmq::recv_flags::none))
      return false;
    *frame = zelk::ipc::read_frame(message.data(), message.size());
    return true;
  }

 private:
  zmq::context_t context_;
  zmq::socket_t socket_;
};

// Sorts the caller's samples in place and picks by index: 20000 samples give index 10000 for the
// median and 19800 for p99. Without samples no counter is set, and main() then reads 0 for them.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty())
    return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
}

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start)
      .count();
}

// Waits (spinning, on the benchmark's side only) until the callback ran.
void WaitFor(const std::atomic<long>& counter, long value) {
  // The acquire load pairs with the release increment in OnBroadcastCount. Spinning keeps the
  // wake-up time of a sleeping thread out of the measured round trip.
  while (counter.load(std::memory_order_acquire) < value) {
    __builtin_ia32_pause();
  }
}

// user_data must point to a std::atomic<long> that outlives the client, since the callback may run
// on another thread than the one waiting for the count.
void OnBroadcastCount(const char* text, void* user_data) {
  benchmark::DoNotOptimize(text);
  static_cast<std::atomic<long>*>(user_data)->fetch_add(
      1, std::memory_order_release);
}

void BM_RoundTripBareDealer(benchmark::State& state) {
  RouterPeer peer("rt_bare", /*echo=*/true);
  BareDealer dealer(peer.server_name());
  std::atomic<long> callbacks{0};
  std::vector<double> micros;
  // Reserved up front so that the vector does not reallocate between samples.
  micros.reserve(kLatencySamples);
  IpcFrame frame;
  // The first exchange also waits for the TCP connection.
  dealer.Send("warm-up");
  dealer.Receive(&frame);
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!dealer.Send("ping") || !dealer.Receive(&frame)) {
      state.SkipWithError("bare round trip failed");
      break;
    }
    // Runs the same callback inside the timed span, so both round trips include its cost.
    OnBroadcastCount(zelk::ipc::frame_text(frame).data(), &callbacks);
    micros.push_back(MicrosSince(start));
  }
  ReportPercentiles(state, micros);
}

void BM_RoundTripLibrary(benchmark::State& state) {
  RouterPeer peer("rt_lib", /*echo=*/true);
  const zelk_ipc_client_config config{peer.server_name().c_str(), 1000};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  std::atomic<long> callbacks{0};
  // Set before connecting, so no broadcast can arrive without a callback to count it.
  zelk_ipc_client_set_broadcast_callback(client, OnBroadcastCount, &callbacks);
  if (zelk_ipc_client_connect(client, "hello") != ZELK_IPC_OK) {
    state.SkipWithError("connect failed");
    zelk_ipc_client_destroy(client);
    return;
  }
  zelk_ipc_client_send(client, "warm-up");
  WaitFor(callbacks, 1);
  std::vector<double> micros;
  micros.reserve(kLatencySamples);
  // The warm-up already accounts for one callback, so the first ping waits for a count of 2, the
  // next for 3. Only one message is under way at a time.
  long expected = 1;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (zelk_ipc_client_send(client, "ping") != ZELK_IPC_OK) {
      state.SkipWithError("library send failed");
      break;
    }
    WaitFor(callbacks, ++expected);
    micros.push_back(MicrosSince(start));
  }
  ReportPercentiles(state, micros);
  // Destroyed while the callback counter and the peer still exist, as both are locals of this
  // function.
  zelk_ipc_client_destroy(client);
}

// How long one zelk_ipc_client_send takes while the receiver thread sits in
// its poll: each send comes after a pause long enough for the receiver to be
// back in its wait.
void BM_SendLatencyWithReceiver(benchmark::State& state) {
  RouterPeer peer("send", /*echo=*/false);
  const zelk_ipc_client_config config{peer.server_name().c_str(), 1000};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  zelk_ipc_client_connect(client, "hello");
  std::vector<double> micros;
  micros.reserve(kLatencySamples);
  for (auto _ : state) {
    // Outside the measured span; manual timing below keeps it out of the reported time as well.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto start = Clock::now();
    const int rc = zelk_ipc_client_send(client, "report");
    const double took = MicrosSince(start);
    if (rc != ZELK_IPC_OK) {
      state.SkipWithError("library send failed");
      break;
    }
    micros.push_back(took);
    // The library expects seconds: a send of 12 us is passed on as 0.000012.
    state.SetIterationTime(took / 1e6);
  }
  ReportPercentiles(state, micros);
  zelk_ipc_client_destroy(client);
}

// Gives up quietly after 30 seconds, so a lost frame lengthens the measured time but cannot hang
// the run.
void WaitUntilReceived(const RouterPeer& peer, long count) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (peer.received() < count && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void BM_OneWayBareDealer(benchmark::State& state) {
  RouterPeer peer("oneway_bare", /*echo=*/false);
  BareDealer dealer(peer.server_name());
  // Runs on over all iterations because the peer's count does too: with every send successful, the
  // second iteration waits for 400000 frames.
  long sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOneWayFrames; ++i)
      sent += dealer.Send("account report") ? 1 : 0;
    // Part of the timed iteration, so the rate covers frames the peer has read and not merely
    // frames put in a queue.
    WaitUntilReceived(peer, sent);
  }
  state.SetItemsProcessed(sent);
}

void BM_OneWayLibrary(benchmark::State& state) {
  RouterPeer peer("oneway_lib", /*echo=*/false);
  const zelk_ipc_client_config config{peer.server_name().c_str(), 1000};
  zelk_ipc_client* client = zelk_ipc_client_create(&config);
  zelk_ipc_client_connect(client, "hello");
  long sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kOneWayFrames; ++i)
      sent += zelk_ipc_client_send(client, "account report") == ZELK_IPC_OK;
    WaitUntilReceived(peer, sent + 1);  // and the CONNECT frame
  }
  // Leaves out the CONNECT frame, so the rate is comparable with the bare dealer's.
  state.SetItemsProcessed(sent);
  zelk_ipc_client_destroy(client);
}

// An embedding program's logger: lines into a buffered file.
class FileLogger : public zelk::ipc::Logger {
 public:
  // If the file cannot be opened, file_ is null and log() drops its lines.
  explicit FileLogger(const std::string& path)
      : file_(std::fopen(path.c_str(), "w")) {}
  ~FileLogger() override {
    if (file_)
      std::fclose(file_);
  }
  // The attribute counts the implicit this as argument 1, which makes the format argument 5 and
  // the variable arguments start at 6.
  void log(int32_t level,
           const char*,
           int32_t,
           const char* format,
           ...) override __attribute__((format(printf, 5, 6))) {
    if (!file_)
      return;
    // One line takes three stdio calls; the lock keeps lines from different threads from mixing.
    std::lock_guard<std::mutex> guard(lock_);
    std::fprintf(file_, "[%d] ", level);
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
  }

 private:
  std::mutex lock_;
  FILE* file_;
};

// Set by main() before the benchmarks run; the logger benchmark derives its own file name from it.
std::string g_log_path;

void BM_OneWayLibraryFileLogger(benchmark::State& state) {
  RouterPeer peer("oneway_logger", /*echo=*/false);
  zelk::ipc::ClientConfig config;
  config.server_name = peer.server_name();
  config.logger = std::make_shared<FileLogger>(g_log_path + ".logger");
  long sent = 0;
  {
    zelk::ipc::Client client(config);
    client.connect("hello");
    for (auto _ : state) {
      // The length passed is that of "account report" without its terminator: 7 + 1 + 6 = 14.
      for (int i = 0; i < kOneWayFrames; ++i)
        sent += client.send_message("account report", 14) ? 1 : 0;
      WaitUntilReceived(peer, sent + 1);
    }
  }
  state.SetItemsProcessed(sent);
  std::remove((g_log_path + ".logger").c_str());
}

// A fixed iteration count becomes part of the benchmark's name
// ("BM_RoundTripBareDealer/iterations:20000"), and main() searches by that full name.
BENCHMARK(BM_RoundTripBareDealer)
    ->Iterations(kLatencySamples)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTripLibrary)
    ->Iterations(kLatencySamples)
    ->Unit(benchmark::kMicrosecond);
// Manual timing adds "/manual_time" to the name, which the keys in main() must contain too.
BENCHMARK(BM_SendLatencyWithReceiver)
    ->Iterations(kLatencySamples)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneWayBareDealer)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWayLibrary)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneWayLibraryFileLogger)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Keeps the figures the closing comparison needs: of each benchmark its one
// run, or the median over its repetitions when it was repeated.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Of the aggregates only the median is kept; mean, deviation and the like are passed over.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
        continue;
      const bool median = run.run_type == Run::RT_Aggregate;
      for (const auto& [name, counter] : run.counters) {
        const std::string key = run.run_name.str() + "/" + name;
        // Single runs overwrite each other until a median arrives, after which only a median may
        // write. Repetitions giving 10, 12 and 14 leave 14 at first, then the median 12 replaces
        // it.
        if (median || !medians_.count(key))
          figures[key] = counter.value;
        if (median)
          medians_.insert(key);
      }
    }
  }
  std::map<std::string, double> figures;

 private:
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;

  // The library's log lines go to a file; the report stays on the terminal.
  char path[] = "/tmp/zelk_ipc_benchmark_XXXXXX";
  // Replaces the X's in path with the actual name, which is why path is a writable array.
  const int log_fd = ::mkstemp(path);
  if (log_fd < 0) {
    std::perror("mkstemp");
    return 1;
  }
  g_log_path = path;
  // Text still buffered must reach the original output before descriptor 1 is pointed at the log
  // file.
  std::fflush(stdout);
  const int report_fd = ::dup(STDOUT_FILENO);
  ::dup2(log_fd, STDOUT_FILENO);
  ::close(log_fd);
  // A standard stream cannot be opened from a descriptor number, so the saved output is reopened
  // through its /proc entry.
  std::ofstream report("/proc/self/fd/" + std::to_string(report_fd));

  RecordingReporter reporter;
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&report);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  zelk_ipc_cleanup();

  // A benchmark left out by a filter has no entry and yields 0; the ratios below test their
  // divisor for that reason.
  auto figure = [&](const std::string& key) {
    auto it = reporter.figures.find(key);
    return it == reporter.figures.end() ? 0.0 : it->second;
  };
  const double bare_median =
      figure("BM_RoundTripBareDealer/iterations:20000/median_us");
  const double lib_median =
      figure("BM_RoundTripLibrary/iterations:20000/median_us");
  const double bare_p99 =
      figure("BM_RoundTripBareDealer/iterations:20000/p99_us");
  const double lib_p99 = figure("BM_RoundTripLibrary/iterations:20000/p99_us");
  const double bare_rate =
      figure("BM_OneWayBareDealer/iterations:5/items_per_second");
  const double lib_rate =
      figure("BM_OneWayLibrary/iterations:5/items_per_second");
  const double logger_rate =
      figure("BM_OneWayLibraryFileLogger/iterations:5/items_per_second");
  // Lines still in the stdio buffer would otherwise be missing from the size, which is read as the
  // end offset of the file now behind descriptor 1.
  std::fflush(stdout);
  off_t log_size = ::lseek(STDOUT_FILENO, 0, SEEK_END);
  char summary[1024];
  // Each ratio is library over bare: above 1 means slower for the round trips, but faster for the
  // frame rates.
  std::snprintf(
      summary, sizeof(summary),
      "round trip: library median %.1f us / bare %.1f us = %.2fx; p99 %.1f us "
      "/ %.1f us = %.2fx\n"
      "send latency with the receiver running: median %.1f us, p99 %.1f us\n"
      "one way: library %.0f frames/s (log lines to stdout in a file) = "
      "%.2fx of bare %.0f frames/s; with a buffered file Logger %.0f frames/s "
      "= %.2fx\n"
      "library log written: %lld bytes\n",
      lib_median, bare_median, bare_median ? lib_median / bare_median : 0.0,
      lib_p99, bare_p99, bare_p99 ? lib_p99 / bare_p99 : 0.0,
      figure(
          "BM_SendLatencyWithReceiver/iterations:20000/manual_time/median_us"),
      figure("BM_SendLatencyWithReceiver/iterations:20000/manual_time/p99_us"),
      lib_rate, bare_rate ? lib_rate / bare_rate : 0.0, bare_rate, logger_rate,
      bare_rate ? logger_rate / bare_rate : 0.0,
      static_cast<long long>(log_size));
  // Goes to the saved output, since standard output still leads to the log file.
  report << summary << std::flush;
  std::remove(path);
  return 0;
}
