// Certificate verification of a three-level chain (root, intermediate, a leaf
// valid for three years) by the platform's verifier, in one run:
//  - exempt: the root names the maker's organisation and is a known root, so
//    the maximum-validity step reads the anchor and exempts the chain;
//  - without the change: the same chain with its root as an additional trust
//    anchor, so the same verification never reaches that step;
//  - flagged: another organisation's known root, the platform's flag.
// A closing line compares exempt with without (goal: within 1.05x). On a busy
// machine run it with --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true; the comparison then takes the
// medians.
#include <cstdio>
#include <string>
#include <vector>

#include "base/check.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "bench/median_time_reporter.h"
#include "benchmark/benchmark.h"
#include "net/base/net_errors.h"
#include "net/cert/cert_verify_proc.h"
#include "net/cert/cert_verify_proc_builtin.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/test/cert_builder.h"

namespace {

constexpr char kHost[] = "www.example.test";

struct Setup {
  net::CertBuilder::Chain chain;
  scoped_refptr<net::X509Certificate> cert;
  scoped_refptr<net::CertVerifyProc> verifier;
};

Setup MakeSetup(const std::string& organization, bool known_root) {
  Setup setup;
  setup.chain = net::CertBuilder::CreateSimpleChain(organization);
  const base::Time now = base::Time::Now();
  setup.chain.leaf->SetValidity(now - base::Days(1), now + base::Days(3 * 365));
  setup.cert = setup.chain.leaf->GetX509CertificateChain();
  net::CertificateList root = {setup.chain.root->GetX509Certificate()};
  net::CertVerifyProc::InstanceParams params;
  if (!known_root) {
    params.additional_trust_anchors = root;
    root.clear();
  }
  setup.verifier = net::CreateCertVerifyProcBuiltin(
      net::TrustStoreChrome::CreateTrustStoreForTesting(root), params);
  return setup;
}

void RunVerify(benchmark::State& state, Setup& setup, int expected) {
  for (auto _ : state) {
    net::CertVerifyResult result;
    const int rv = setup.verifier->Verify(setup.cert.get(), kHost, &result);
    benchmark::DoNotOptimize(result.cert_status);
    if (rv != expected) {
      state.SkipWithError("unexpected verification result");
      return;
    }
  }
}

void BM_VerifyExempt(benchmark::State& state) {
  static Setup setup = MakeSetup("Zelkware Ltd.", /*known_root=*/true);
  RunVerify(state, setup, net::OK);
}
BENCHMARK(BM_VerifyExempt)->Unit(benchmark::kMicrosecond);

void BM_VerifyWithoutChange(benchmark::State& state) {
  static Setup setup = MakeSetup("Zelkware Ltd.", /*known_root=*/false);
  RunVerify(state, setup, net::OK);
}
BENCHMARK(BM_VerifyWithoutChange)->Unit(benchmark::kMicrosecond);

void BM_VerifyFlagged(benchmark::State& state) {
  static Setup setup = MakeSetup("Test Trust Ltd.", /*known_root=*/true);
  RunVerify(state, setup, net::ERR_CERT_VALIDITY_TOO_LONG);
}
BENCHMARK(BM_VerifyFlagged)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  // Nothing on these paths should log; keep any stray line off the report.
  logging::SetMinLogLevel(logging::LOGGING_ERROR);
  zelk::bench::MedianTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double exempt = reporter.times["BM_VerifyExempt"];
  const double without = reporter.times["BM_VerifyWithoutChange"];
  if (exempt > 0 && without > 0) {
    std::printf("exempt %.2f us / without the change %.2f us = %.3fx\n", exempt,
                without, exempt / without);
  }
  return 0;
}
