// Arbitrary bytes as a chain to verify, through parsing, the platform's
// verifier and its maximum-validity step with the maker's exemption. Input:
// 8 bytes of big-endian seconds since the Unix epoch (the time of the
// verification), 1 flag byte (bit 0: the last certificate is a known root,
// else an additional trust anchor), the host name up to a line feed, then
// certificates as a 2-byte big-endian length and that many DER bytes: the leaf
// first and the trust anchor last (a single certificate is both). Whatever the
// input, the verdict must agree with itself: the result code is the one its
// status maps to, a chain not issued by a known root is never flagged for its
// validity, and a known root never goes with an untrusted chain.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/time/time_override.h"
#include "net/cert/cert_status_flags.h"
#include "net/cert/cert_verify_proc.h"
#include "net/cert/cert_verify_proc_builtin.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_certificate.h"

namespace {

base::Time g_now;

base::Time FuzzNow() {
  return g_now;
}

uint64_t ReadBigEndian(std::string_view bytes) {
  uint64_t value = 0;
  for (unsigned char c : bytes) {
    value = (value << 8) | c;
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const base::subtle::ScopedTimeClockOverrides clock(&FuzzNow, nullptr);
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    return true;
  }();
  (void)quiet;

  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 9) {
    return 0;
  }
  // Dates of X.509 run from 0000 to 9999; keep to what time_t holds.
  g_now = base::Time::FromTimeT(
      static_cast<time_t>(ReadBigEndian(input.substr(0, 8)) % 253402300800ull));
  const bool anchor_is_known_root = (input[8] & 1) != 0;
  input.remove_prefix(9);
  const size_t host_end = input.find('\n');
  const std::string_view host = input.substr(0, host_end);
  input.remove_prefix(host_end == std::string_view::npos ? input.size()
                                                         : host_end + 1);
  std::vector<std::string_view> ders;
  while (input.size() >= 2) {
    const size_t length = ReadBigEndian(input.substr(0, 2));
    input.remove_prefix(2);
    ders.push_back(input.substr(0, length));
    input.remove_prefix(std::min(length, input.size()));
  }

  scoped_refptr<net::X509Certificate> cert =
      net::X509Certificate::CreateFromDERCertChain(
          std::vector<std::string_view>(
              ders.begin(), ders.size() > 1 ? ders.end() - 1 : ders.end()));
  if (!cert) {
    if (!ders.empty() &&
        net::X509Certificate::CreateFromBytes(
            std::span(reinterpret_cast<const uint8_t*>(ders.front().data()),
                      ders.front().size()))) {
      std::abort();  // A leaf that parses alone must parse with a chain.
    }
    return 0;
  }
  net::CertificateList anchors;
  if (scoped_refptr<net::X509Certificate> anchor =
          net::X509Certificate::CreateFromBytes(
              std::span(reinterpret_cast<const uint8_t*>(ders.back().data()),
                        ders.back().size()))) {
    anchors.push_back(anchor);
  }
  net::CertVerifyProc::InstanceParams params;
  if (!anchor_is_known_root) {
    params.additional_trust_anchors = anchors;
    anchors.clear();
  }
  scoped_refptr<net::CertVerifyProc> verifier =
      net::CreateCertVerifyProcBuiltin(
          net::TrustStoreChrome::CreateTrustStoreForTesting(anchors), params);

  net::CertVerifyResult result;
  const int rv = verifier->Verify(cert.get(), host, &result);
  const net::CertStatus status = result.cert_status;
  if (!result.verified_cert || rv != net::MapCertStatusToNetError(status) ||
      ((status & net::CERT_STATUS_VALIDITY_TOO_LONG) &&
       !result.is_issued_by_known_root) ||
      (result.is_issued_by_known_root &&
       (status & net::CERT_STATUS_AUTHORITY_INVALID)) ||
      (!anchor_is_known_root && result.is_issued_by_known_root)) {
    std::abort();
  }
  return 0;
}
