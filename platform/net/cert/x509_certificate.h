// Mirrors the platform's net/cert/x509_certificate.h: a reference-counted,
// immutable certificate over its DER buffer, with the intermediates that came
// with it. As in the platform only the leaf is parsed (by BoringSSL's X.509
// code) when the object is made; the intermediates stay unparsed buffers until
// a verifier reads them. Reading a list of certificates from DER or from PEM
// "CERTIFICATE" blocks. Left out: fingerprints, serial numbers, the unsafe
// creation options, name verification (the verifier does it), pickling and
// the other input formats.
#ifndef NET_CERT_X509_CERTIFICATE_H_
#define NET_CERT_X509_CERTIFICATE_H_

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "net/cert/x509_cert_types.h"

namespace net {

class X509Certificate;

using CertificateList = std::vector<scoped_refptr<X509Certificate>>;

// One certificate's DER encoding.
using CertBuffer = std::vector<uint8_t>;

class X509Certificate : public base::RefCountedThreadSafe<X509Certificate> {
 public:
  enum Format {
    // One DER certificate.
    FORMAT_SINGLE_CERTIFICATE = 1 << 0,
    // PEM text: every "CERTIFICATE" block, in order.
    FORMAT_PEM_CERT_SEQUENCE = 1 << 1,
    FORMAT_AUTO = FORMAT_SINGLE_CERTIFICATE | FORMAT_PEM_CERT_SEQUENCE,
  };

  X509Certificate(const X509Certificate&) = delete;
  X509Certificate& operator=(const X509Certificate&) = delete;

  // The leaf `cert_buffer` with `intermediates`, leaf first as a server sends
  // them. Null when the leaf is not exactly one DER certificate, or its names
  // or validity dates cannot be read.
  static scoped_refptr<X509Certificate> CreateFromBuffer(
      CertBuffer cert_buffer,
      std::vector<CertBuffer> intermediates);

  // The same from DER certificates, leaf first; null for an empty chain.
  static scoped_refptr<X509Certificate> CreateFromDERCertChain(
      const std::vector<std::string_view>& der_certs);

  // One DER certificate without intermediates.
  static scoped_refptr<X509Certificate> CreateFromBytes(
      std::span<const uint8_t> data);

  // Every certificate that `data` holds in one of the `format`s (tried in the
  // order of the enum), each without intermediates. Empty when no format
  // yields a certificate, and for PEM text also when one of its
  // "CERTIFICATE" blocks is damaged, so a chain never silently loses a link.
  static CertificateList CreateCertificateListFromBytes(
      std::span<const uint8_t> data,
      int format);

  const CertPrincipal& subject() const { return subject_; }
  const CertPrincipal& issuer() const { return issuer_; }
  base::Time valid_start() const { return valid_start_; }
  base::Time valid_expiry() const { return valid_expiry_; }

  const CertBuffer& cert_buffer() const { return cert_buffer_; }
  const std::vector<CertBuffer>& intermediate_buffers() const {
    return intermediate_buffers_;
  }

 private:
  friend class base::RefCountedThreadSafe<X509Certificate>;

  X509Certificate(CertBuffer cert_buffer,
                  std::vector<CertBuffer> intermediates);
  ~X509Certificate();

  // Reads the leaf's names and dates; false when they cannot be read.
  bool Initialize();

  const CertBuffer cert_buffer_;
  const std::vector<CertBuffer> intermediate_buffers_;
  CertPrincipal subject_;
  CertPrincipal issuer_;
  base::Time valid_start_;
  base::Time valid_expiry_;
};

}  // namespace net

#endif  // NET_CERT_X509_CERTIFICATE_H_
