#include "net/cert/cert_status_flags.h"

#include "net/base/net_errors.h"

namespace net {

int MapCertStatusToNetError(CertStatus cert_status) {
  // Most serious first: a chain that cannot be trusted at all outranks a name
  // or date that would be wrong on a trusted one.
  if (cert_status & CERT_STATUS_INVALID) {
    return ERR_CERT_INVALID;
  }
  if (cert_status & CERT_STATUS_REVOKED) {
    return ERR_CERT_REVOKED;
  }
  if (cert_status & CERT_STATUS_AUTHORITY_INVALID) {
    return ERR_CERT_AUTHORITY_INVALID;
  }
  if (cert_status & CERT_STATUS_COMMON_NAME_INVALID) {
    return ERR_CERT_COMMON_NAME_INVALID;
  }
  if (cert_status & CERT_STATUS_NAME_CONSTRAINT_VIOLATION) {
    return ERR_CERT_NAME_CONSTRAINT_VIOLATION;
  }
  if (cert_status & CERT_STATUS_DATE_INVALID) {
    return ERR_CERT_DATE_INVALID;
  }
  if (cert_status & CERT_STATUS_VALIDITY_TOO_LONG) {
    return ERR_CERT_VALIDITY_TOO_LONG;
  }
  return OK;
}

}  // namespace net
