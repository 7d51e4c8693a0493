// Mirrors the platform's net/test/cert_test_util.h: certificates read from
// files. Left out: the platform's test-data folder and the helpers over it.
#ifndef NET_TEST_CERT_TEST_UTIL_H_
#define NET_TEST_CERT_TEST_UTIL_H_

#include <string_view>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "net/cert/x509_certificate.h"

namespace net {

// The certificates of `certs_dir`/`cert_file` in `format`
// (X509Certificate::Format), the first as the leaf and the rest, in the
// file's order, as its intermediates. Null, with a WARNING, when the file
// cannot be read, is larger than 1 MiB or holds no certificate.
scoped_refptr<X509Certificate> CreateCertificateChainFromFile(
    const base::FilePath& certs_dir,
    std::string_view cert_file,
    int format);

}  // namespace net

#endif  // NET_TEST_CERT_TEST_UTIL_H_
