/*
 * Builds X.509 certificates lazily. The constructor makes the key and takes a serial; the setters
 * record subject, validity and extensions and drop the cached certificate, and the next getter
 * runs Build(), which signs and encodes it. Build() first asks the issuer for its certificate, so
 * requesting a leaf builds the chain up to the root. A setter drops the cache of its own builder
 * alone, so configure an issuer before anything below it is built. A library call that fails stops
 * the process through CHECK.
 */
#include "net/test/cert_builder.h"

#include <openssl/asn1.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>

#include "base/check.h"
#include "base/strings/stringprintf.h"

namespace net {

namespace {

// Shared by all builders and atomic, so builders made on different threads get different serials.
// A rebuilt certificate keeps its builder's serial.
std::atomic<long> g_next_serial{1};

EVP_PKEY* GenerateKey() {
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
  EVP_PKEY* key = nullptr;
  CHECK(ctx);
  CHECK_EQ(EVP_PKEY_keygen_init(ctx), 1);
  // The curve has to be chosen between the keygen initialisation and the key generation.
  CHECK_EQ(EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx, NID_X9_62_prime256v1),
           1);
  // Since `key` is null, the library allocates it; the caller owns the result.
  CHECK_EQ(EVP_PKEY_keygen(ctx, &key), 1);
  EVP_PKEY_CTX_free(ctx);
  return key;
}

// Both setters passed here are "set1" functions, which copy the time, so the temporary is freed
// below.
void SetTime(base::Time time, int (*setter)(X509*, const ASN1_TIME*), X509* x) {
  ASN1_TIME* asn1 = ASN1_TIME_set(nullptr, time.ToTimeT());
  CHECK(asn1);
  CHECK_EQ(setter(x, asn1), 1);
  ASN1_TIME_free(asn1);
}

void AddExtension(X509* cert,
                  X509V3_CTX* ctx,
                  int nid,
                  const std::string& value) {
  // Parses the configuration text. `ctx` gives the parser the subject and issuer certificates,
  // from which the key identifiers are derived.
  X509_EXTENSION* extension =
      X509V3_EXT_nconf_nid(nullptr, ctx, nid, value.c_str());
  CHECK(extension) << "extension " << nid << " = " << value;
  // Position -1 appends. The certificate takes a copy, so the extension is still freed here.
  CHECK_EQ(X509_add_ext(cert, extension, -1), 1);
  X509_EXTENSION_free(extension);
}

}  // namespace

CertBuilder::CertBuilder(CertBuilder* issuer)
    : issuer_(issuer), key_(GenerateKey()), serial_(g_next_serial++) {
  subject_ = {{"CN", base::StringPrintf("Test certificate %ld", serial_)}};
  const base::Time now = base::Time::Now();
  not_before_ = now - base::Days(1);
  not_after_ = now + base::Days(89);
}

CertBuilder::~CertBuilder() {
  X509_free(cert_);
  EVP_PKEY_free(key_);
}

// static
CertBuilder::Chain CertBuilder::CreateSimpleChain(
    const std::string& root_organization) {
  Chain chain;
  chain.root = std::make_unique<CertBuilder>(nullptr);
  chain.root->SetSubject({{"O", root_organization}, {"CN", "Test Root CA"}});
  chain.root->SetCaConstraints();
  // Each builder points at the one above it. The heap allocation keeps those addresses stable
  // while the Chain is moved, and its members are destroyed leaf first, so issuers outlive what
  // they issued.
  chain.intermediate = std::make_unique<CertBuilder>(chain.root.get());
  chain.intermediate->SetSubject(
      {{"O", "Test Issuing Ltd."}, {"CN", "Test Issuing CA"}});
  chain.intermediate->SetCaConstraints();
  chain.leaf = std::make_unique<CertBuilder>(chain.intermediate.get());
  chain.leaf->SetSubject({{"CN", "www.example.test"}});
  chain.leaf->SetSubjectAltNames({"DNS:www.example.test"});
  return chain;
}

void CertBuilder::SetSubject(
    std::vector<std::pair<std::string, std::string>> entries) {
  subject_ = std::move(entries);
  X509_free(cert_);
  cert_ = nullptr;
}

void CertBuilder::SetValidity(base::Time not_before, base::Time not_after) {
  not_before_ = not_before;
  not_after_ = not_after;
  X509_free(cert_);
  cert_ = nullptr;
}

void CertBuilder::SetSubjectAltNames(std::vector<std::string> names) {
  std::string value;
  for (const std::string& name : names) {
    value += (value.empty() ? "" : ",") + name;
  }
  SetExtension(NID_subject_alt_name, value);
}

void CertBuilder::SetCaConstraints() {
  SetExtension(NID_basic_constraints, "critical,CA:TRUE");
  SetExtension(NID_key_usage, "critical,keyCertSign,cRLSign");
}

void CertBuilder::SetExtension(int nid, std::string value) {
  // Replacing in place keeps one entry per NID, as a certificate may not repeat an extension.
  for (auto& extension : extensions_) {
    if (extension.first == nid) {
      extension.second = std::move(value);
      X509_free(cert_);
      cert_ = nullptr;
      return;
    }
  }
  extensions_.emplace_back(nid, std::move(value));
  X509_free(cert_);
  cert_ = nullptr;
}

const std::string& CertBuilder::GetDER() {
  // Build() fills `der_` together with `cert_`, so this call brings both up to date. The returned
  // reference sees new bytes after a later rebuild.
  GetX509();
  return der_;
}

scoped_refptr<X509Certificate> CertBuilder::GetX509Certificate() {
  const std::string& der = GetDER();
  scoped_refptr<X509Certificate> cert =
      X509Certificate::CreateFromDERCertChain({der});
  CHECK(cert);
  return cert;
}

scoped_refptr<X509Certificate> CertBuilder::GetX509CertificateChain() {
  std::vector<std::string> ders = {GetDER()};
  // Stops at the builder without an issuer. A leaf under an intermediate under a root gives two
  // certificates; a root asked directly gives itself.
  for (CertBuilder* issuer = issuer_; issuer && issuer->issuer_;
       issuer = issuer->issuer_) {
    ders.push_back(issuer->GetDER());
  }
  // The views point into `ders`, so they are taken once it has stopped growing.
  std::vector<std::string_view> views(ders.begin(), ders.end());
  scoped_refptr<X509Certificate> chain =
      X509Certificate::CreateFromDERCertChain(views);
  CHECK(chain);
  return chain;
}

X509* CertBuilder::GetX509() {
  if (!cert_) {
    Build();
  }
  return cert_;
}

void CertBuilder::Build() {
  X509* cert = X509_new();
  CHECK(cert);
  CHECK_EQ(X509_set_version(cert, 2), 1);  // v3
  CHECK_EQ(ASN1_INTEGER_set(X509_get_serialNumber(cert), serial_), 1);

  X509_NAME* subject = X509_get_subject_name(cert);
  for (const auto& [field, value] : subject_) {
    // The explicit size lets a value contain NUL bytes; -1 and 0 append each entry as a new name
    // component.
    CHECK_EQ(X509_NAME_add_entry_by_txt(
                 subject, field.c_str(), MBSTRING_UTF8,
                 reinterpret_cast<const unsigned char*>(value.data()),
                 static_cast<int>(value.size()), -1, 0),
             1)
        << field << "=" << value;
  }
  // A self-signed certificate is its own issuer, so its subject must be complete before the issuer
  // name is copied from it.
  X509* issuer_cert = issuer_ ? issuer_->GetX509() : cert;
  CHECK_EQ(X509_set_issuer_name(cert, X509_get_subject_name(issuer_cert)), 1);
  SetTime(not_before_, X509_set1_notBefore, cert);
  SetTime(not_after_, X509_set1_notAfter, cert);
  CHECK_EQ(X509_set_pubkey(cert, key_), 1);

  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer_cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions_) {
    AddExtension(cert, &ctx, nid, value);
  }
  // "hash" is computed from the public key set above. The authority identifier comes second
  // because a self-signed certificate takes it from the subject identifier just added.
  AddExtension(cert, &ctx, NID_subject_key_identifier, "hash");
  AddExtension(cert, &ctx, NID_authority_key_identifier, "keyid:always");

  // The signature covers everything set so far, so it comes last. X509_sign returns the
  // signature's size, not 1.
  CHECK(X509_sign(cert, issuer_ ? issuer_->key_ : key_, EVP_sha256()) > 0);
  cert_ = cert;

  der_.clear();
  // The first call only measures; the second writes and advances the pointer it is given, hence
  // the separate `cursor`.
  const int length = i2d_X509(cert_, nullptr);
  CHECK_GT(length, 0);
  der_.resize(static_cast<size_t>(length));
  unsigned char* cursor = reinterpret_cast<unsigned char*>(der_.data());
  CHECK_EQ(i2d_X509(cert_, &cursor), length);
}

}  // namespace net
