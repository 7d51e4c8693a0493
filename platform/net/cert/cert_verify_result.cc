/*
 * Defines the special members out of line and resets a result by assigning a default-constructed
 * one, restoring every field's default.
 */
#include "net/cert/cert_verify_result.h"

#include "net/cert/x509_certificate.h"

namespace net {

CertVerifyResult::CertVerifyResult() = default;
CertVerifyResult::CertVerifyResult(const CertVerifyResult&) = default;
CertVerifyResult& CertVerifyResult::operator=(const CertVerifyResult&) =
    default;
CertVerifyResult::~CertVerifyResult() = default;

void CertVerifyResult::Reset() {
  *this = CertVerifyResult();
}

}  // namespace net
