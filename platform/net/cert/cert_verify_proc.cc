#include "net/cert/cert_verify_proc.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/logging.h"
#include "base/time/time.h"
#include "net/base/net_errors.h"
#include "net/cert/cert_status_flags.h"
#include "net/cert/cert_verify_proc_builtin.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_cert_types.h"
#include "zelk/root_certificate.h"

namespace net {

namespace {

// Publicly trusted leaves may be valid for at most 398 days.
constexpr base::TimeDelta kMaxValidity = base::Days(398);

// Whether `cert`'s validity period breaks the maximum-validity rule. A period
// that ends before it starts cannot be shown to keep it.
bool HasTooLongValidity(const X509Certificate& cert) {
  const base::Time start = cert.valid_start();
  const base::Time expiry = cert.valid_expiry();
  return expiry < start || expiry - start > kMaxValidity;
}

}  // namespace

CertVerifyProc::InstanceParams::InstanceParams() = default;
CertVerifyProc::InstanceParams::InstanceParams(const InstanceParams&) = default;
CertVerifyProc::InstanceParams& CertVerifyProc::InstanceParams::operator=(
    const InstanceParams&) = default;
CertVerifyProc::InstanceParams::~InstanceParams() = default;

// static
scoped_refptr<CertVerifyProc> CertVerifyProc::CreateBuiltinWithChromeRootStore(
    const InstanceParams& instance_params) {
  return CreateCertVerifyProcBuiltin(std::make_unique<TrustStoreChrome>(),
                                     instance_params);
}

CertVerifyProc::CertVerifyProc() = default;

CertVerifyProc::~CertVerifyProc() = default;

int CertVerifyProc::Verify(X509Certificate* cert,
                           std::string_view hostname,
                           CertVerifyResult* verify_result) {
  if (!cert || !verify_result) {
    LOG(ERROR) << "Certificate verification needs a certificate and a result";
    return ERR_INVALID_ARGUMENT;
  }
  verify_result->Reset();
  verify_result->verified_cert = cert;
  int rv = VerifyInternal(cert, hostname, verify_result);
  if (!verify_result->verified_cert) {
    verify_result->verified_cert = cert;
  }

  // Flag leaves of publicly trusted roots whose validity period is longer
  // than the rule allows.
  bool validity_too_long =
      verify_result->is_issued_by_known_root && HasTooLongValidity(*cert);
  // Zelk: chains whose root names the maker's organisation keep their long
  // validity periods; the root's name is the leaf's issuer when the leaf is
  // its own anchor, else the anchor's, read from its buffer.
  if (validity_too_long) {
    const X509Certificate& chain = *verify_result->verified_cert;
    scoped_refptr<X509Certificate> zelk_root;
    const CertPrincipal* zelk_root_name = &chain.issuer();
    if (!chain.intermediate_buffers().empty()) {
      zelk_root = X509Certificate::CreateFromBuffer(
          chain.intermediate_buffers().back(), {});
      if (zelk_root) {
        zelk_root_name = &zelk_root->issuer();
      } else {
        LOG(WARNING) << "Failed to parse intermediate certificate when "
                        "retrieving root CA";
        zelk_root_name = nullptr;
      }
    }
    if (zelk_root_name &&
        std::find(zelk_root_name->organization_names.begin(),
                  zelk_root_name->organization_names.end(),
                  std::string_view(zelk::kZelkRootOrganizationName)) !=
            zelk_root_name->organization_names.end()) {
      validity_too_long = false;
    }
  }
  if (validity_too_long) {
    verify_result->cert_status |= CERT_STATUS_VALIDITY_TOO_LONG;
    if (rv == OK) {
      rv = MapCertStatusToNetError(verify_result->cert_status);
    }
  }
  return rv;
}

}  // namespace net
