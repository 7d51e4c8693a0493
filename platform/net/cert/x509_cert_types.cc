/*
 * Defaulted special members: copying a principal copies each string and list, sharing nothing.
 */
#include "net/cert/x509_cert_types.h"

namespace net {

CertPrincipal::CertPrincipal() = default;
CertPrincipal::CertPrincipal(const CertPrincipal&) = default;
CertPrincipal& CertPrincipal::operator=(const CertPrincipal&) = default;
CertPrincipal::~CertPrincipal() = default;

}  // namespace net
