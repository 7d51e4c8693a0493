// Mirrors the platform's net/cert/x509_util.h: the bridge between certificate
// buffers and BoringSSL's X.509 objects. Only owning handles, whole-buffer DER
// parsing and encoding, and reading a parsed name. Uses only the API BoringSSL
// shares with OpenSSL. Left out: CRYPTO_BUFFER pools, key and signature
// helpers.
#ifndef NET_CERT_X509_UTIL_H_
#define NET_CERT_X509_UTIL_H_

#include <openssl/x509.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "net/cert/x509_cert_types.h"

namespace net::x509_util {

struct X509Deleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using ScopedX509 = std::unique_ptr<X509, X509Deleter>;

// The certificate of a DER buffer that holds exactly one certificate and
// nothing after it; null otherwise.
ScopedX509 ParseCertificate(std::span<const uint8_t> der);

// The DER encoding of `cert`; empty on failure.
std::vector<uint8_t> EncodeCertificate(X509* cert);

// The attributes of `name`; false when a value cannot be read as UTF-8.
bool ParsePrincipal(const X509_NAME* name, CertPrincipal* principal);

}  // namespace net::x509_util

#endif  // NET_CERT_X509_UTIL_H_
