/*
 * Converts between DER bytes and the library's X.509 objects, and copies a parsed name into plain
 * strings. Failures are reported by a null, empty or false result, with the library's error queue
 * cleared.
 */
#include "net/cert/x509_util.h"

#include <openssl/asn1.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <climits>
#include <string>

// The certificate code runs on BoringSSL; OpenSSL's headers must not stand in.
#if !defined(OPENSSL_IS_BORINGSSL)
#error "net/cert builds against BoringSSL"
#endif

namespace net::x509_util {

ScopedX509 ParseCertificate(std::span<const uint8_t> der) {
  // The parser takes its length as a long, so a larger size is refused before the cast.
  if (der.empty() || der.size() > static_cast<size_t>(LONG_MAX)) {
    return nullptr;
  }
  const uint8_t* cursor = der.data();
  ScopedX509 cert(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  // Parsing moves `cursor` past the bytes it used. For an 800-byte certificate followed by one
  // more byte it stops at 800 of 801, and the input is refused.
  if (!cert || cursor != der.data() + der.size()) {
    // A parse error leaves its reasons on this thread's queue.
    ERR_clear_error();
    return nullptr;
  }
  return cert;
}

std::vector<uint8_t> EncodeCertificate(X509* cert) {
  // The first call only measures; the second writes into a buffer of that size and advances
  // `cursor`, hence the separate pointer.
  const int length = i2d_X509(cert, nullptr);
  if (length <= 0) {
    ERR_clear_error();
    return {};
  }
  std::vector<uint8_t> der(static_cast<size_t>(length));
  uint8_t* cursor = der.data();
  if (i2d_X509(cert, &cursor) != length) {
    ERR_clear_error();
    return {};
  }
  return der;
}

// Expects a fresh `principal`, since list values are appended. On failure it keeps the attributes
// read so far.
bool ParsePrincipal(const X509_NAME* name, CertPrincipal* principal) {
  const int count = X509_NAME_entry_count(name);
  for (int i = 0; i < count; ++i) {
    const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
    unsigned char* utf8 = nullptr;
    const int length =
        ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
    if (length < 0) {
      ERR_clear_error();
      return false;
    }
    // The explicit length keeps embedded NULs, which would otherwise cut the value short.
    std::string value(reinterpret_cast<const char*>(utf8),
                      static_cast<size_t>(length));
    OPENSSL_free(utf8);
    switch (OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry))) {
      case NID_commonName:
        if (principal->common_name.empty()) {
          principal->common_name = std::move(value);
        }
        break;
      case NID_localityName:
        if (principal->locality_name.empty()) {
          principal->locality_name = std::move(value);
        }
        break;
      case NID_stateOrProvinceName:
        if (principal->state_or_province_name.empty()) {
          principal->state_or_province_name = std::move(value);
        }
        break;
      case NID_countryName:
        if (principal->country_name.empty()) {
          principal->country_name = std::move(value);
        }
        break;
      case NID_organizationName:
        principal->organization_names.push_back(std::move(value));
        break;
      case NID_organizationalUnitName:
        principal->organization_unit_names.push_back(std::move(value));
        break;
      // Other attributes are ignored, but a value that cannot be converted has already failed the
      // whole name.
      default:
        break;
    }
  }
  return true;
}

}  // namespace net::x509_util
