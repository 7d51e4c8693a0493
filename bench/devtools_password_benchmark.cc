// The developer-tools password check against its floor. A refused password
// costs the most: validate_devtools_password reads the clock twice, assembles
// the base text twice and digests it twice (today, then yesterday). The floor
// is two bare SHA-256 digests of the same 44 bytes (a known base and the day
// number), without the hexadecimal text or the comparison.
#include <openssl/sha.h>

#include <string>

#include "base/time/time.h"
#include "benchmark/benchmark.h"
#include "zelk/devtools_password.h"

namespace {

constexpr char kBase[] = "Zelk bench base, never shipped: 0123456";

zelk::DevToolsPasswordBase MaskedBase() {
  zelk::DevToolsPasswordBase base = {};
  base.mask = 0x5a;
  for (size_t i = 0; i < 39; ++i) {
    base.pieces[i / 13][i % 13] = static_cast<uint8_t>(kBase[i] ^ base.mask);
  }
  return base;
}

void BM_ValidateRefusedPassword(benchmark::State& state) {
  const zelk::DevToolsPasswordBase base = MaskedBase();
  zelk::ScopedDevToolsPasswordBaseForTesting scoped_base(base);
  const std::string wrong(64, '0');
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelk::validate_devtools_password(wrong));
  }
}
BENCHMARK(BM_ValidateRefusedPassword);

void BM_ValidateTodaysPassword(benchmark::State& state) {
  const zelk::DevToolsPasswordBase base = MaskedBase();
  zelk::ScopedDevToolsPasswordBaseForTesting scoped_base(base);
  const std::string password =
      zelk::compute_devtools_password(base::Time::Now());
  for (auto _ : state) {
    benchmark::DoNotOptimize(zelk::validate_devtools_password(password));
  }
}
BENCHMARK(BM_ValidateTodaysPassword);

void BM_TwoBareSha256(benchmark::State& state) {
  const std::string today =
      kBase +
      std::to_string(
          (base::Time::Now() - base::Time::UnixEpoch()).InMicroseconds() /
          86'400'000'000);
  const std::string yesterday =
      kBase +
      std::to_string(
          (base::Time::Now() - base::Time::UnixEpoch()).InMicroseconds() /
              86'400'000'000 -
          1);
  uint8_t digest[SHA256_DIGEST_LENGTH];
  for (auto _ : state) {
    SHA256(reinterpret_cast<const uint8_t*>(today.data()), today.size(),
           digest);
    benchmark::DoNotOptimize(digest);
    SHA256(reinterpret_cast<const uint8_t*>(yesterday.data()), yesterday.size(),
           digest);
    benchmark::DoNotOptimize(digest);
  }
}
BENCHMARK(BM_TwoBareSha256);

// The two clock reads the check makes (the second day is read anew), which the
// bare digests leave out.
void BM_TwoClockReads(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::Time::Now());
    benchmark::DoNotOptimize(base::Time::Now());
  }
}
BENCHMARK(BM_TwoClockReads);

}  // namespace

BENCHMARK_MAIN();
