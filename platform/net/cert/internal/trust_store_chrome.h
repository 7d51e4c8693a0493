// Mirrors the platform's net/cert/internal/trust_store_chrome.h: the built-in
// root store, read from the platform's compiled list of trust anchors. The
// stand-in's compiled list holds only the product's entry; the platform's
// public roots are not part of it. Tests and tools may make a store of
// anchors of their choosing, which then count as known roots. Left out:
// per-root constraints, updates of the store at run time and distrust dates.
#ifndef NET_CERT_INTERNAL_TRUST_STORE_CHROME_H_
#define NET_CERT_INTERNAL_TRUST_STORE_CHROME_H_

#include <cstdint>
#include <memory>
#include <span>

#include "net/cert/x509_certificate.h"

namespace net {

// One entry of the compiled list.
struct ChromeRootCertInfo {
  std::span<const uint8_t> root_cert_der;
};

class TrustStoreChrome {
 public:
  // The compiled list; an entry that does not parse is left out with an
  // ERROR.
  TrustStoreChrome();
  TrustStoreChrome(const TrustStoreChrome&) = delete;
  TrustStoreChrome& operator=(const TrustStoreChrome&) = delete;
  ~TrustStoreChrome();

  // A store of `anchors` in place of the compiled list.
  static std::unique_ptr<TrustStoreChrome> CreateTrustStoreForTesting(
      CertificateList anchors);

  const CertificateList& anchors() const { return anchors_; }

 private:
  explicit TrustStoreChrome(CertificateList anchors);

  CertificateList anchors_;
};

}  // namespace net

#endif  // NET_CERT_INTERNAL_TRUST_STORE_CHROME_H_
