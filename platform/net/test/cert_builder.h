// Mirrors the platform's net/test/cert_builder.h: certificates made at test
// time with BoringSSL, each with a fresh P-256 key, signed with SHA-256 by its
// issuer's key (by its own when it has no issuer). Every certificate carries a
// subject key identifier and an authority key identifier, as real chains do.
// Left out: RSA keys, OCSP, CRLs, certificate transparency and the many
// setters of the platform's builder that no test here needs.
#ifndef NET_TEST_CERT_BUILDER_H_
#define NET_TEST_CERT_BUILDER_H_

#include <openssl/evp.h>
#include <openssl/nid.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "net/cert/x509_certificate.h"

namespace net {

class CertBuilder {
 public:
  // Issued by `issuer` (which must outlive this builder); self-signed when
  // null. Starts with the subject CN "Test certificate <n>", valid from a day
  // before the current time for 90 days, and no other extension.
  explicit CertBuilder(CertBuilder* issuer);
  CertBuilder(const CertBuilder&) = delete;
  CertBuilder& operator=(const CertBuilder&) = delete;
  ~CertBuilder();

  // A root, an intermediate under it and a leaf for "www.example.test" under
  // that: the CAs carry basic constraints and key usage, the root's subject
  // names `root_organization`.
  struct Chain {
    std::unique_ptr<CertBuilder> root;
    std::unique_ptr<CertBuilder> intermediate;
    std::unique_ptr<CertBuilder> leaf;
  };
  static Chain CreateSimpleChain(const std::string& root_organization);

  // Each setter replaces what it sets; the certificate is made again when it
  // is next asked for. Subject entries are (short name, UTF-8 value), such as
  // ("O", "Zelkware Ltd."), in order; a value may hold any byte.
  void SetSubject(std::vector<std::pair<std::string, std::string>> entries);
  void SetValidity(base::Time not_before, base::Time not_after);
  // Subject alternative names: "DNS:www.example.test", "IP:192.0.2.1", ...
  void SetSubjectAltNames(std::vector<std::string> names);
  // Basic constraints (critical) for a CA without a path limit, and key usage
  // (critical) for signing certificates and CRLs.
  void SetCaConstraints();
  // Any extension by its NID and its value as the library's configuration
  // text writes it ("critical,CA:TRUE").
  void SetExtension(int nid, std::string value);

  // The DER certificate.
  const std::string& GetDER();
  // The certificate alone.
  scoped_refptr<X509Certificate> GetX509Certificate();
  // The certificate followed by its issuers, without the last, self-signed
  // one: the chain as a server sends it.
  scoped_refptr<X509Certificate> GetX509CertificateChain();

 private:
  void Build();
  X509* GetX509();

  raw_ptr<CertBuilder> issuer_;
  EVP_PKEY* key_ = nullptr;
  long serial_;
  std::vector<std::pair<std::string, std::string>> subject_;
  base::Time not_before_;
  base::Time not_after_;
  // (NID, value) in the order they are set; one per NID.
  std::vector<std::pair<int, std::string>> extensions_;
  X509* cert_ = nullptr;
  std::string der_;
};

}  // namespace net

#endif  // NET_TEST_CERT_BUILDER_H_
