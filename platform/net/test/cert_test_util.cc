/*
 * Reads a size-limited file, has X509Certificate parse it into a list, and joins that list into
 * one certificate with intermediates. Each failure logs the path and returns null.
 */
#include "net/test/cert_test_util.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"

namespace net {

namespace {

constexpr size_t kMaxCertFileSize = 1 << 20;

}  // namespace

scoped_refptr<X509Certificate> CreateCertificateChainFromFile(
    const base::FilePath& certs_dir,
    std::string_view cert_file,
    int format) {
  const base::FilePath path = certs_dir.Append(cert_file);
  std::string contents;
  if (!base::ReadFileToStringWithMaxSize(path, &contents, kMaxCertFileSize)) {
    LOG(WARNING) << "Cannot read certificates from " << path.value();
    return nullptr;
  }
  CertificateList certs = X509Certificate::CreateCertificateListFromBytes(
      std::span(reinterpret_cast<const uint8_t*>(contents.data()),
                contents.size()),
      format);
  // Returning here also guarantees that certs[0] exists below.
  if (certs.empty()) {
    LOG(WARNING) << "No certificate in " << path.value();
    return nullptr;
  }
  std::vector<CertBuffer> intermediates;
  // Three certificates give one leaf and two intermediates; a single one gives no intermediates.
  // The file's order is taken as it stands, without matching issuers.
  for (size_t i = 1; i < certs.size(); ++i) {
    intermediates.push_back(certs[i]->cert_buffer());
  }
  return X509Certificate::CreateFromBuffer(certs[0]->cert_buffer(),
                                           std::move(intermediates));
}

}  // namespace net
