// The browser's default user agent, built once per call as the platform asks
// for it: with the default switches (reduced) and with the feature off (the
// system version read each call), against copying the finished string.
#include <string>

#include "base/feature_list.h"
#include "base/test/scoped_feature_list.h"
#include "benchmark/benchmark.h"
#include "components/embedder_support/user_agent_utils.h"
#include "third_party/blink/public/common/features.h"

namespace {

void BM_GetUserAgentReduced(benchmark::State& state) {
  for (auto _ : state) {
    std::string user_agent = embedder_support::GetUserAgent();
    benchmark::DoNotOptimize(user_agent);
  }
}
BENCHMARK(BM_GetUserAgentReduced);

void BM_GetUserAgentFull(benchmark::State& state) {
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(blink::features::kReduceUserAgentMinorVersion);
  for (auto _ : state) {
    std::string user_agent = embedder_support::GetUserAgent();
    benchmark::DoNotOptimize(user_agent);
  }
}
BENCHMARK(BM_GetUserAgentFull);

void BM_CopyFinishedString(benchmark::State& state) {
  const std::string finished = embedder_support::GetUserAgent();
  for (auto _ : state) {
    std::string user_agent = finished;
    benchmark::DoNotOptimize(user_agent);
  }
}
BENCHMARK(BM_CopyFinishedString);

}  // namespace

BENCHMARK_MAIN();
