/*
 * Checks the root certificate compiled into the browser. The first test shows that the build
 * setting, the committed DER file, its PEM copy and the only anchor of the built-in root store are
 * the same bytes. The second parses those bytes and pins the certificate's names, key, signature,
 * lifetime and extensions, and ties the subject's organisation to the constant used for the
 * validity exemption.
 */
#include "zelk/root_certificate.h"

#include <openssl/asn1.h>
#include <openssl/evp.h>
#include <openssl/nid.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <span>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "gtest/gtest.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_certificate.h"
#include "net/cert/x509_util.h"
#include "zelk/buildflags/product_settings.h"

namespace zelk {
namespace {

std::span<const uint8_t> CompiledRoot() {
  return std::span(kZelkRootCertificateDer);
}

// The text of the subject's only entry of `nid`; empty when there is not
// exactly one.
std::string OnlyEntry(X509_NAME* name, int nid) {
  // A start of -1 searches from the first entry, and the second search continues after the one
  // found. With two organisation entries the second search succeeds, so the result is empty.
  const int index = X509_NAME_get_index_by_NID(name, nid, -1);
  if (index < 0 || X509_NAME_get_index_by_NID(name, nid, index) >= 0) {
    return std::string();
  }
  const ASN1_STRING* value =
      X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
  // The length is passed explicitly because the data need not end in a null. The bytes are
  // returned as stored, with no conversion of the string type.
  return std::string(
      reinterpret_cast<const char*>(ASN1_STRING_get0_data(value)),
      static_cast<size_t>(ASN1_STRING_length(value)));
}

bool IsCritical(X509* cert, int nid) {
  // A missing extension gives a negative index and counts as not critical, so a passing check also
  // proves that the extension is there.
  const int index = X509_get_ext_by_NID(cert, nid, -1);
  return index >= 0 &&
         X509_EXTENSION_get_critical(X509_get_ext(cert, index)) == 1;
}

TEST(ZelkRootCertificateTest, BuildSettingIsTheCommittedFileAndInTheRootStore) {
  std::string file;
  ASSERT_TRUE(
      base::ReadFileToString(base::FilePath(kZelkRootCertificatePath), &file));
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()),
            std::vector<uint8_t>(CompiledRoot().begin(), CompiledRoot().end()));

  // The PEM beside it, for reading, is the same certificate.
  const base::FilePath pem_path =
      base::FilePath(kZelkRootCertificatePath).ReplaceExtension(".pem");
  std::string pem;
  ASSERT_TRUE(base::ReadFileToString(pem_path, &pem));
  net::CertificateList from_pem =
      net::X509Certificate::CreateCertificateListFromBytes(
          std::span(reinterpret_cast<const uint8_t*>(pem.data()), pem.size()),
          net::X509Certificate::FORMAT_PEM_CERT_SEQUENCE);
  ASSERT_EQ(from_pem.size(), 1u);
  // Compares the decoded DER, so line breaks or notes in the PEM text do not matter.
  EXPECT_EQ(from_pem[0]->cert_buffer(),
            net::CertBuffer(CompiledRoot().begin(), CompiledRoot().end()));

  const net::TrustStoreChrome root_store;
  // A second anchor in the store fails here; the check is fatal because the next line reads the
  // first one.
  ASSERT_EQ(root_store.anchors().size(), 1u);
  EXPECT_EQ(root_store.anchors()[0]->cert_buffer(),
            net::CertBuffer(CompiledRoot().begin(), CompiledRoot().end()));
}

TEST(ZelkRootCertificateTest, RootIsTheMakersSelfSignedAuthority) {
  net::x509_util::ScopedX509 cert =
      net::x509_util::ParseCertificate(CompiledRoot());
  ASSERT_TRUE(cert);
  // The encoded version counts from zero.
  EXPECT_EQ(X509_get_version(cert.get()), 2);  // v3

  // Names: the exempt organisation is exactly the subject's.
  X509_NAME* subject = X509_get_subject_name(cert.get());
  EXPECT_EQ(X509_NAME_cmp(subject, X509_get_issuer_name(cert.get())), 0);
  EXPECT_EQ(OnlyEntry(subject, NID_organizationName), "Zelkware Ltd.");
  // The literal above pins the certificate and this line pins the constant, so changing both
  // together is still noticed.
  EXPECT_EQ(OnlyEntry(subject, NID_organizationName),
            kZelkRootOrganizationName);
  EXPECT_EQ(OnlyEntry(subject, NID_organizationalUnitName), "Zelk Cloud");
  EXPECT_EQ(OnlyEntry(subject, NID_commonName), "Zelkware Root CA");
  EXPECT_EQ(OnlyEntry(subject, NID_countryName).size(), 2u);
  EXPECT_FALSE(OnlyEntry(subject, NID_localityName).empty());
  EXPECT_FALSE(OnlyEntry(subject, NID_streetAddress).empty());
  EXPECT_FALSE(OnlyEntry(subject, NID_postalCode).empty());

  // Key and signature: RSA 2048, SHA-256, signed by its own key.
  EVP_PKEY* key = X509_get_pubkey(cert.get());
  ASSERT_TRUE(key);
  EXPECT_EQ(EVP_PKEY_id(key), EVP_PKEY_RSA);
  EXPECT_EQ(EVP_PKEY_bits(key), 2048);
  EXPECT_EQ(X509_get_signature_nid(cert.get()), NID_sha256WithRSAEncryption);
  // Equal subject and issuer names do not prove a self-signature; verifying with the certificate's
  // own key does.
  EXPECT_EQ(X509_verify(cert.get(), key), 1);
  // X509_get_pubkey returned a reference of the test's own, which must be released. The checks
  // before this line are non-fatal once the key exists, so it is reached even when one of them
  // fails.
  EVP_PKEY_free(key);

  // About ten years.
  int days = 0;
  int seconds = 0;
  // The difference comes as whole days plus leftover seconds, and only the days are compared.
  ASSERT_EQ(ASN1_TIME_diff(&days, &seconds, X509_get0_notBefore(cert.get()),
                           X509_get0_notAfter(cert.get())),
            1);
  // Ten times 365 days is 3650, and up to three leap days make 3653. Two days of slack on either
  // side accept 3648 to 3655.
  EXPECT_GE(days, 3650 - 2);
  EXPECT_LE(days, 3653 + 2);

  // The four extensions and nothing else.
  EXPECT_EQ(X509_get_ext_count(cert.get()), 4);
  EXPECT_TRUE(IsCritical(cert.get(), NID_key_usage));
  EXPECT_EQ(X509_get_key_usage(cert.get()), KU_KEY_CERT_SIGN | KU_CRL_SIGN);
  EXPECT_TRUE(IsCritical(cert.get(), NID_basic_constraints));
  EXPECT_EQ(X509_check_ca(cert.get()), 1);
  // -1 means the basic constraints set no path length, so the root does not limit how many
  // intermediates may follow.
  EXPECT_EQ(X509_get_pathlen(cert.get()), -1);
  const ASN1_OCTET_STRING* subject_key_id =
      X509_get0_subject_key_id(cert.get());
  const ASN1_OCTET_STRING* authority_key_id =
      X509_get0_authority_key_id(cert.get());
  ASSERT_TRUE(subject_key_id);
  ASSERT_TRUE(authority_key_id);
  // The certificate is its own issuer, so both identifiers must name the same key.
  EXPECT_EQ(ASN1_OCTET_STRING_cmp(subject_key_id, authority_key_id), 0);
  // The authority key identifier holds the key identifier alone, without the optional issuer name
  // and serial number.
  EXPECT_EQ(X509_get0_authority_issuer(cert.get()), nullptr);
  EXPECT_EQ(X509_get0_authority_serial(cert.get()), nullptr);
}

}  // namespace
}  // namespace zelk
