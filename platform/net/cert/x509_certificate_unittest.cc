/*
 * Checks certificate reading from the outside: names and dates of a leaf, refusal of bytes that
 * are not exactly one DER certificate, PEM block reading, and loading a chain from a file. The
 * certificates are made at run time by CertBuilder, then cut, extended or wrapped in PEM text by
 * the helpers below. Table-driven tests name each case through SCOPED_TRACE, so a failure shows
 * which input caused it.
 */
#include "net/cert/x509_certificate.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base64.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "net/test/cert_builder.h"
#include "net/test/cert_test_util.h"

namespace net {
namespace {

// Only a view: `text` must outlive the use of the span. A temporary string passed within one call
// expression lives long enough.
std::span<const uint8_t> Bytes(std::string_view text) {
  return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Wraps any bytes under any block type without checking them, which lets the tests build
// well-formed blocks with wrong contents. Lines hold 64 base64 characters, or 48 input bytes, so
// 100 characters become lines of 64 and 36; substr shortens the last one by itself.
std::string Pem(std::string_view type, std::string_view der) {
  const std::string base64 = base::Base64Encode(der);
  std::string pem = "-----BEGIN " + std::string(type) + "-----\n";
  for (size_t i = 0; i < base64.size(); i += 64) {
    pem += base64.substr(i, 64) + "\n";
  }
  return pem + "-----END " + std::string(type) + "-----\n";
}

TEST(X509CertificateTest, ReadsNamesAndValidityOfTheLeaf) {
  CertBuilder root(nullptr);
  // Two O values, the second with a non-ASCII character, check that repeated organizations are all
  // kept in order and arrive as UTF-8.
  root.SetSubject({{"C", "IE"},
                   {"L", "Cork"},
                   {"O", "Zelkware Ltd."},
                   {"O", "Second Org \xC3\xA9"},
                   {"OU", "Zelk Cloud"},
                   {"CN", "Test Root CA"}});
  root.SetCaConstraints();
  CertBuilder leaf(&root);
  // Of two common names the first must win. The leaf has no organization, so that list must stay
  // empty rather than pick up the issuer's.
  leaf.SetSubject({{"CN", "www.example.test"}, {"CN", "second cn"}});
  // This start falls in 2023 and the expiry below in 2052, so the pair lies on both sides of the
  // encoding change.
  const base::Time start = base::Time::FromTimeT(1700000000);
  // Past 2049 the certificate's dates change encoding; both read alike.
  const base::Time expiry = base::Time::FromTimeT(2600000000);
  leaf.SetValidity(start, expiry);

  scoped_refptr<X509Certificate> cert = leaf.GetX509Certificate();
  ASSERT_TRUE(cert);
  EXPECT_EQ(cert->subject().common_name, "www.example.test");
  EXPECT_TRUE(cert->subject().organization_names.empty());
  EXPECT_EQ(cert->issuer().common_name, "Test Root CA");
  EXPECT_EQ(cert->issuer().country_name, "IE");
  EXPECT_EQ(cert->issuer().locality_name, "Cork");
  EXPECT_EQ(cert->issuer().organization_names,
            (std::vector<std::string>{"Zelkware Ltd.", "Second Org \xC3\xA9"}));
  EXPECT_EQ(cert->issuer().organization_unit_names,
            std::vector<std::string>{"Zelk Cloud"});
  EXPECT_EQ(cert->valid_start(), start);
  EXPECT_EQ(cert->valid_expiry(), expiry);
}

// Each case departs from a single DER certificate in one way. With a trailing byte or a second
// copy the first certificate parses, but input is left over, and that alone must cause the
// refusal. PEM text must fail as well, since neither call here allows the PEM format.
TEST(X509CertificateTest, RefusesWhatIsNotOneDerCertificate) {
  CertBuilder cert(nullptr);
  const std::string der = cert.GetDER();
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"garbage", "not a certificate at all"},
      {"truncated", der.substr(0, der.size() - 1)},
      {"half", der.substr(0, der.size() / 2)},
      {"trailing byte", der + '\0'},
      {"two certificates", der + der},
      {"PEM text", Pem("CERTIFICATE", der)},
      {"empty sequence", std::string("\x30\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(X509Certificate::CreateFromBytes(Bytes(c.bytes)));
    EXPECT_TRUE(X509Certificate::CreateCertificateListFromBytes(
                    Bytes(c.bytes), X509Certificate::FORMAT_SINGLE_CERTIFICATE)
                    .empty());
  }
  // The unaltered bytes parse, so the refusals above come from the alterations and not from the
  // builder's certificate.
  EXPECT_TRUE(X509Certificate::CreateFromBytes(Bytes(der)));
  EXPECT_FALSE(X509Certificate::CreateFromDERCertChain({}));
  // Intermediates stay unparsed until a verifier reads them.
  scoped_refptr<X509Certificate> with_garbage =
      X509Certificate::CreateFromDERCertChain({der, "garbage"});
  ASSERT_TRUE(with_garbage);
  EXPECT_EQ(with_garbage->intermediate_buffers().size(), 1u);
}

// The damaged cases all start with a good leaf block, yet expect an empty list: one bad block
// discards the certificates read before it. Text without any certificate block also gives an empty
// list, so the result alone does not tell the two apart.
TEST(X509CertificateTest, ReadsPemCertificateBlocks) {
  CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("Test Trust Ltd.");
  const std::string leaf = chain.leaf->GetDER();
  const std::string intermediate = chain.intermediate->GetDER();
  // The payload is valid base64, so the block reads normally and is skipped for its type alone.
  const std::string key_block = Pem("PRIVATE KEY", "not really a key");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"chain",
       Pem("CERTIFICATE", leaf) + Pem("CERTIFICATE", intermediate),
       {leaf, intermediate}},
      {"other blocks skipped",
       "comment\n" + key_block + Pem("CERTIFICATE", leaf) + "trailer\n",
       {leaf}},
      {"no certificate block", key_block, {}},
      {"not PEM", "hello, world\n", {}},
      {"empty", "", {}},
      {"damaged base64",
       Pem("CERTIFICATE", leaf) +
           "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n",
       {}},
      {"no end line",
       Pem("CERTIFICATE", leaf) + "-----BEGIN CERTIFICATE-----\nMIIB\n",
       {}},
      {"block holds no certificate",
       Pem("CERTIFICATE", leaf) + Pem("CERTIFICATE", "garbage"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CertificateList certs = X509Certificate::CreateCertificateListFromBytes(
        Bytes(c.text), X509Certificate::FORMAT_PEM_CERT_SEQUENCE);
    // Stops the test on a mismatch, because the loop below indexes `expected` by the position in
    // `certs`.
    ASSERT_EQ(certs.size(), c.expected.size());
    for (size_t i = 0; i < certs.size(); ++i) {
      EXPECT_EQ(certs[i]->cert_buffer(),
                CertBuffer(c.expected[i].begin(), c.expected[i].end()));
    }
  }
  // Either form, when both are allowed.
  EXPECT_EQ(X509Certificate::CreateCertificateListFromBytes(
                Bytes(leaf), X509Certificate::FORMAT_AUTO)
                .size(),
            1u);
  // The DER attempt fails on this text, and the PEM attempt then finds the one block.
  EXPECT_EQ(X509Certificate::CreateCertificateListFromBytes(
                Bytes(Pem("CERTIFICATE", leaf)), X509Certificate::FORMAT_AUTO)
                .size(),
            1u);
}

TEST(X509CertificateTest, ChainFromAPemFileLeafFirst) {
  CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("Test Trust Ltd.");
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(
      base::WriteFile(dir.GetPath().Append("chain.pem"),
                      Pem("CERTIFICATE", chain.leaf->GetDER()) +
                          Pem("CERTIFICATE", chain.intermediate->GetDER())));
  // A well-formed PEM file without a certificate block, to tell "nothing usable in the file" from
  // the missing file tried last.
  ASSERT_TRUE(base::WriteFile(dir.GetPath().Append("key.pem"),
                              Pem("PUBLIC KEY", "not a certificate")));

  scoped_refptr<X509Certificate> cert = CreateCertificateChainFromFile(
      dir.GetPath(), "chain.pem", X509Certificate::FORMAT_PEM_CERT_SEQUENCE);
  ASSERT_TRUE(cert);
  EXPECT_EQ(cert->subject().common_name, "www.example.test");
  // Must hold before element 0 is read below; the leaf itself is not counted among the
  // intermediates.
  ASSERT_EQ(cert->intermediate_buffers().size(), 1u);
  const std::string& intermediate = chain.intermediate->GetDER();
  EXPECT_EQ(cert->intermediate_buffers()[0],
            CertBuffer(intermediate.begin(), intermediate.end()));

  EXPECT_FALSE(CreateCertificateChainFromFile(
      dir.GetPath(), "key.pem", X509Certificate::FORMAT_PEM_CERT_SEQUENCE));
  EXPECT_FALSE(CreateCertificateChainFromFile(
      dir.GetPath(), "missing.pem", X509Certificate::FORMAT_PEM_CERT_SEQUENCE));
}

}  // namespace
}  // namespace net
