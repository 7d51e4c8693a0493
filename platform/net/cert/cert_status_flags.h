// Mirrors the platform's net/cert/cert_status_flags.h: the bits of a
// verification's certificate status, with the platform's values, and their
// mapping to a network error. Only the bits the verifier sets. Left out: the
// informational bits (EV, revocation checked, ...) and the bits of checks the
// stand-in does not make (weak keys and signatures, revocation, certificate
// transparency, pins).
#ifndef NET_CERT_CERT_STATUS_FLAGS_H_
#define NET_CERT_CERT_STATUS_FLAGS_H_

#include <cstdint>

namespace net {

using CertStatus = uint32_t;

// The host name is not among the leaf's subject alternative names.
inline constexpr CertStatus CERT_STATUS_COMMON_NAME_INVALID = 1 << 0;
// A certificate of the chain is expired or not yet valid.
inline constexpr CertStatus CERT_STATUS_DATE_INVALID = 1 << 1;
// The chain does not lead to a trust anchor.
inline constexpr CertStatus CERT_STATUS_AUTHORITY_INVALID = 1 << 2;
inline constexpr CertStatus CERT_STATUS_REVOKED = 1 << 6;
// A certificate of the chain is malformed or breaks a rule of its issuer's
// (signature, constraints, key usage, purpose).
inline constexpr CertStatus CERT_STATUS_INVALID = 1 << 7;
inline constexpr CertStatus CERT_STATUS_NAME_CONSTRAINT_VIOLATION = 1 << 14;
// A leaf issued by a known root is valid for longer than allowed.
inline constexpr CertStatus CERT_STATUS_VALIDITY_TOO_LONG = 1 << 15;

inline constexpr CertStatus CERT_STATUS_ALL_ERRORS =
    CERT_STATUS_COMMON_NAME_INVALID | CERT_STATUS_DATE_INVALID |
    CERT_STATUS_AUTHORITY_INVALID | CERT_STATUS_REVOKED | CERT_STATUS_INVALID |
    CERT_STATUS_NAME_CONSTRAINT_VIOLATION | CERT_STATUS_VALIDITY_TOO_LONG;

inline bool IsCertStatusError(CertStatus status) {
  return (status & CERT_STATUS_ALL_ERRORS) != 0;
}

// The network error of the most serious error bit of `cert_status`; net::OK
// when it has none.
int MapCertStatusToNetError(CertStatus cert_status);

}  // namespace net

#endif  // NET_CERT_CERT_STATUS_FLAGS_H_
