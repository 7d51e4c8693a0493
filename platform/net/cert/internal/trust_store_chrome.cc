#include "net/cert/internal/trust_store_chrome.h"

#include <utility>

#include "base/logging.h"
#include "zelk/buildflags/product_settings.h"

namespace net {

namespace {

// The compiled root store, one entry per trust anchor.
constexpr ChromeRootCertInfo kChromeRootCertList[] = {
    // Zelk: the maker's root certificate authority, with no constraints of
    // its own, so the chains it issues are trusted as issued by a known root.
    {zelk::kZelkRootCertificateDer},
};

}  // namespace

TrustStoreChrome::TrustStoreChrome() {
  for (const ChromeRootCertInfo& info : kChromeRootCertList) {
    scoped_refptr<X509Certificate> root =
        X509Certificate::CreateFromBytes(info.root_cert_der);
    if (!root) {
      LOG(ERROR) << "A root of the compiled root store does not parse";
      continue;
    }
    anchors_.push_back(std::move(root));
  }
}

TrustStoreChrome::TrustStoreChrome(CertificateList anchors)
    : anchors_(std::move(anchors)) {}

TrustStoreChrome::~TrustStoreChrome() = default;

// static
std::unique_ptr<TrustStoreChrome> TrustStoreChrome::CreateTrustStoreForTesting(
    CertificateList anchors) {
  return std::unique_ptr<TrustStoreChrome>(
      new TrustStoreChrome(std::move(anchors)));
}

}  // namespace net
