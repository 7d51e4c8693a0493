// Mirrors the platform's net/cert/cert_verify_result.h: what a verification
// found. Only the verified chain, the status bits and whether the chain ends
// at a root of the built-in store. Left out: key hashes, the OCSP and
// certificate-transparency results and the other flags.
#ifndef NET_CERT_CERT_VERIFY_RESULT_H_
#define NET_CERT_CERT_VERIFY_RESULT_H_

#include "base/memory/scoped_refptr.h"
#include "net/cert/cert_status_flags.h"

namespace net {

class X509Certificate;

class CertVerifyResult {
 public:
  CertVerifyResult();
  CertVerifyResult(const CertVerifyResult&);
  CertVerifyResult& operator=(const CertVerifyResult&);
  ~CertVerifyResult();

  void Reset();

  // The chain the verifier built, leaf first and ending at the trust anchor;
  // the certificate as given when no chain could be built.
  scoped_refptr<X509Certificate> verified_cert;

  CertStatus cert_status = 0;

  // The chain ends at a root of the built-in root store (not at a trust
  // anchor added for this verifier only).
  bool is_issued_by_known_root = false;
};

}  // namespace net

#endif  // NET_CERT_CERT_VERIFY_RESULT_H_
