// Mirrors the platform's net/cert/cert_verify_proc.h: a certificate
// verification procedure. Verify() runs the implementation's chain
// verification (VerifyInternal) and then the checks the platform makes of
// every implementation's result; of those the stand-in has the
// maximum-validity rule for leaves issued by a known root (at most 398 days
// from notBefore to notAfter). The procedure keeps no state between calls and
// may verify on several threads at once. Left out: OCSP responses, SCT lists,
// verify flags, net logs, and the platform's other checks of the result
// (SHA-1, weak keys, name constraints of known roots, ...).
#ifndef NET_CERT_CERT_VERIFY_PROC_H_
#define NET_CERT_CERT_VERIFY_PROC_H_

#include <string_view>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"

namespace net {

class CertVerifyResult;

class CertVerifyProc : public base::RefCountedThreadSafe<CertVerifyProc> {
 public:
  struct InstanceParams {
    InstanceParams();
    InstanceParams(const InstanceParams&);
    InstanceParams& operator=(const InstanceParams&);
    ~InstanceParams();

    // Trusted besides the root store's anchors; chains that end at one of
    // them are not issued by a known root.
    CertificateList additional_trust_anchors;
  };

  // The platform's verifier (BoringSSL's X.509 chain verification) over the
  // built-in root store.
  static scoped_refptr<CertVerifyProc> CreateBuiltinWithChromeRootStore(
      const InstanceParams& instance_params);

  CertVerifyProc(const CertVerifyProc&) = delete;
  CertVerifyProc& operator=(const CertVerifyProc&) = delete;

  // Verifies `cert` (the leaf with the intermediates it came with) for
  // `hostname` at the current time. Returns net::OK or the network error of
  // the most serious status bit, and fills `verify_result`.
  // ERR_INVALID_ARGUMENT when there is no certificate or no result.
  int Verify(X509Certificate* cert,
             std::string_view hostname,
             CertVerifyResult* verify_result);

 protected:
  CertVerifyProc();
  virtual ~CertVerifyProc();

 private:
  friend class base::RefCountedThreadSafe<CertVerifyProc>;

  // Builds and checks the chain: sets the verified chain, the status bits and
  // whether a known root issued it, and returns the result code.
  virtual int VerifyInternal(X509Certificate* cert,
                             std::string_view hostname,
                             CertVerifyResult* verify_result) = 0;
};

}  // namespace net

#endif  // NET_CERT_CERT_VERIFY_PROC_H_
