// Mirrors the platform's net/cert/cert_verify_proc_builtin.h: the platform's
// own verifier. The stand-in drives BoringSSL's X.509 chain verification:
// path building from the given intermediates to a trust anchor, signatures,
// validity dates at the current time, basic constraints, key usage, name
// constraints and the server-authentication purpose, then the host name
// against the leaf's subject alternative names (DNS names and IP addresses;
// the subject's common name is never used). Every problem found is reported
// as a status bit. Left out: revocation, certificate transparency, the
// platform's path-building limits and its fetching of missing intermediates.
#ifndef NET_CERT_CERT_VERIFY_PROC_BUILTIN_H_
#define NET_CERT_CERT_VERIFY_PROC_BUILTIN_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "net/cert/cert_verify_proc.h"

namespace net {

class TrustStoreChrome;

// A verifier whose known roots are `root_store`'s anchors, trusting also the
// instance's additional anchors.
scoped_refptr<CertVerifyProc> CreateCertVerifyProcBuiltin(
    std::unique_ptr<TrustStoreChrome> root_store,
    const CertVerifyProc::InstanceParams& instance_params);

}  // namespace net

#endif  // NET_CERT_CERT_VERIFY_PROC_BUILTIN_H_
