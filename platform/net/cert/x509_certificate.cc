/*
 * Turns DER bytes or PEM text into certificate objects. Each factory ends in CreateFromBuffer,
 * which constructs the object and hands it out only if Initialize could parse the leaf, so callers
 * get either a fully read certificate or null. The parsed X.509 object lives only during
 * Initialize; names and dates are copied out of it and the DER buffers are kept. Failing library
 * calls have their reasons cleared from the thread's error queue, so they cannot be mistaken for a
 * later call's.
 */
#include "net/cert/x509_certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "base/logging.h"
#include "net/cert/x509_util.h"

namespace net {

namespace {

constexpr char kCertificatePemType[] = "CERTIFICATE";

struct Asn1TimeDeleter {
  void operator()(ASN1_TIME* time) const { ASN1_TIME_free(time); }
};

struct BioDeleter {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

// `time` as a base::Time, counted from the Unix epoch by the library so that
// both of X.509's time encodings are read the same way.
bool ParseTime(const ASN1_TIME* time, base::Time* out) {
  // Made once on the first call and kept for the life of the process, as each conversion measures
  // from it.
  static const ASN1_TIME* const epoch = ASN1_TIME_set(nullptr, 0);
  int days = 0;
  int seconds = 0;
  // The difference comes back as whole days plus leftover seconds: 1700000000 seconds after the
  // epoch gives 19675 days and 80000 seconds.
  if (!time || !epoch || !ASN1_TIME_diff(&days, &seconds, epoch, time)) {
    ERR_clear_error();
    return false;
  }
  *out = base::Time::UnixEpoch() + base::Days(days) + base::Seconds(seconds);
  return true;
}

// The DER payloads of the "CERTIFICATE" blocks of PEM text; false when a block
// of that type is damaged.
bool ReadPemCertificates(std::span<const uint8_t> data,
                         std::vector<CertBuffer>* blocks) {
  // The memory BIO takes its length as an int, so larger input is refused before the cast below
  // could change its value.
  if (data.size() > static_cast<size_t>(INT_MAX)) {
    return false;
  }
  // The BIO reads straight from `data` without copying it, so `data` must stay valid until this
  // function returns.
  std::unique_ptr<BIO, BioDeleter> bio(
      BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
  if (!bio) {
    return false;
  }
  while (true) {
    char* name = nullptr;
    char* header = nullptr;
    unsigned char* payload = nullptr;
    long length = 0;
    if (!PEM_read_bio(bio.get(), &name, &header, &payload, &length)) {
      // Running out of blocks is the normal end; anything else is a damaged
      // block, whose type the library could not tell us.
      const bool at_end =
          ERR_GET_REASON(ERR_peek_last_error()) == PEM_R_NO_START_LINE;
      ERR_clear_error();
      return at_end;
    }
    // The library decodes blocks of every type; others, such as keys, are dropped here but still
    // have to be freed below.
    const bool is_certificate = std::strcmp(name, kCertificatePemType) == 0;
    if (is_certificate) {
      blocks->emplace_back(payload, payload + length);
    }
    OPENSSL_free(name);
    OPENSSL_free(header);
    OPENSSL_free(payload);
  }
}

}  // namespace

// static
scoped_refptr<X509Certificate> X509Certificate::CreateFromBuffer(
    CertBuffer cert_buffer,
    std::vector<CertBuffer> intermediates) {
  // Held by a reference from the start, so a failed Initialize destroys the object on return.
  scoped_refptr<X509Certificate> cert(
      new X509Certificate(std::move(cert_buffer), std::move(intermediates)));
  if (!cert->Initialize()) {
    return nullptr;
  }
  return cert;
}

// static
scoped_refptr<X509Certificate> X509Certificate::CreateFromDERCertChain(
    const std::vector<std::string_view>& der_certs) {
  if (der_certs.empty()) {
    return nullptr;
  }
  auto to_buffer = [](std::string_view der) {
    return CertBuffer(der.begin(), der.end());
  };
  std::vector<CertBuffer> intermediates;
  for (size_t i = 1; i < der_certs.size(); ++i) {
    intermediates.push_back(to_buffer(der_certs[i]));
  }
  return CreateFromBuffer(to_buffer(der_certs[0]), std::move(intermediates));
}

// static
scoped_refptr<X509Certificate> X509Certificate::CreateFromBytes(
    std::span<const uint8_t> data) {
  return CreateFromBuffer(CertBuffer(data.begin(), data.end()), {});
}

// static
CertificateList X509Certificate::CreateCertificateListFromBytes(
    std::span<const uint8_t> data,
    int format) {
  CertificateList certs;
  if ((format & FORMAT_SINGLE_CERTIFICATE) != 0) {
    // A successful DER read ends the search; with both format bits set, PEM is tried only after
    // this fails.
    if (scoped_refptr<X509Certificate> cert = CreateFromBytes(data)) {
      certs.push_back(std::move(cert));
      return certs;
    }
  }
  if ((format & FORMAT_PEM_CERT_SEQUENCE) != 0) {
    std::vector<CertBuffer> blocks;
    if (!ReadPemCertificates(data, &blocks)) {
      LOG(WARNING) << "A CERTIFICATE block of the PEM text is damaged";
      return {};
    }
    for (CertBuffer& block : blocks) {
      scoped_refptr<X509Certificate> cert =
          CreateFromBuffer(std::move(block), {});
      if (!cert) {
        LOG(WARNING) << "A CERTIFICATE block of the PEM text holds no "
                        "certificate";
        // Certificates already gathered are dropped too, so the caller sees all of the blocks or
        // none.
        return {};
      }
      certs.push_back(std::move(cert));
    }
  }
  return certs;
}

X509Certificate::X509Certificate(CertBuffer cert_buffer,
                                 std::vector<CertBuffer> intermediates)
    : cert_buffer_(std::move(cert_buffer)),
      intermediate_buffers_(std::move(intermediates)) {}

X509Certificate::~X509Certificate() = default;

// The order matters: `cert` is tested before its names are fetched. Run it once per object,
// because ParsePrincipal appends organization names and a second run would duplicate them. A
// failure can leave some fields filled, which is why CreateFromBuffer discards the object.
bool X509Certificate::Initialize() {
  x509_util::ScopedX509 cert = x509_util::ParseCertificate(cert_buffer_);
  return cert &&
         x509_util::ParsePrincipal(X509_get_subject_name(cert.get()),
                                   &subject_) &&
         x509_util::ParsePrincipal(X509_get_issuer_name(cert.get()),
                                   &issuer_) &&
         ParseTime(X509_get0_notBefore(cert.get()), &valid_start_) &&
         ParseTime(X509_get0_notAfter(cert.get()), &valid_expiry_);
}

}  // namespace net
