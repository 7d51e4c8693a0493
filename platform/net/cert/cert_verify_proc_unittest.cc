/*
 * Exercises certificate verification end to end: test builders make chains, a verifier over a test
 * root store judges them, and the checks compare the result code, the exact status bits and often
 * the known-root flag and the chain as built. The fixture freezes the clock, because the verifier
 * takes the time of verification from it. Later tests concentrate on the step that Verify() adds
 * after VerifyInternal(): the 398-day limit for known roots and its exemption by the root's
 * organisation name. A fake verifier supplies anchors that the real one would not put in a chain,
 * and the last test covers the ranking of status bits without any chain.
 */
#include "net/cert/cert_verify_proc.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "base/time/time_override.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"
#include "net/cert/cert_status_flags.h"
#include "net/cert/cert_verify_proc_builtin.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_certificate.h"
#include "net/test/cert_builder.h"
// Zelk: the tests of the product's validity exemption read the warning it
// logs with the product's log capture.
#include "zelk/test/scoped_log_capture.h"

namespace net {
namespace {

// The simple chain's leaf covers this name, so tests that set no alternative names of their own
// can still expect OK for it.
constexpr char kHost[] = "www.example.test";

// Stands in for the current time, which VerifyInternal() reads with base::Time::Now() and hands to
// the library. With a constant, validity periods can begin or end one second away from it and
// still give the same verdict on each run.
base::Time FixedNow() {
  return base::Time::FromTimeT(1772366400);  // 2026-03-01 12:00:00 UTC
}

// Verifiers made here get their roots from the test, so one and the same root can be tried as a
// known root or as a mere additional anchor.
class CertVerifyProcTest : public testing::Test {
 protected:
  // Roots in `known_roots` count as the built-in root store's.
  static scoped_refptr<CertVerifyProc> MakeVerifier(
      CertificateList known_roots,
      CertificateList additional_trust_anchors = {}) {
    // Goes straight to the builtin factory, since CreateBuiltinWithChromeRootStore() would supply
    // its own root store and no test certificate could then count as a known root.
    CertVerifyProc::InstanceParams params;
    params.additional_trust_anchors = std::move(additional_trust_anchors);
    return CreateCertVerifyProcBuiltin(
        TrustStoreChrome::CreateTrustStoreForTesting(std::move(known_roots)),
        params);
  }

  // Valid from a day ago for `days` days.
  static void SetValidDays(CertBuilder& cert, int days) {
    // The distance between start and expiry is exactly `days`, the figure the maximum-validity
    // rule measures; starting a day back makes the certificate valid at the fixed time. With 398
    // days it runs from a day before to 397 days after.
    cert.SetValidity(FixedNow() - base::Days(1),
                     FixedNow() - base::Days(1) + base::Days(days));
  }

  // As a member, the override is in force before a test body starts and ends with the fixture, so
  // it cannot leak into other tests.
  base::subtle::ScopedTimeClockOverrides clock_{&FixedNow, nullptr};
};

// The verifier's verdicts on whole chains.
TEST_F(CertVerifyProcTest, ChainVerdicts) {
  // The faults enter at three different stages: some change a builder before its certificate is
  // taken, some alter or drop bytes of the finished chain, and two change which roots the verifier
  // trusts.
  enum class Fault {
    kNone,
    kUnknownRoot,
    kAdditionalAnchor,
    kExpiredLeaf,
    kIntermediateNotYetValid,
    kIntermediateNotACa,
    kBadLeafSignature,
    kMissingIntermediate,
    kGarbageIntermediate,
    kWrongHostAndExpired,
  };
  // `known_root` stays true for date, signature and CA faults, because the path still ends at a
  // known root and only the authority bit clears the flag. It is false for the garbage
  // intermediate since VerifyInternal() returns before it builds a chain.
  struct Case {
    const char* name;
    Fault fault;
    int expected_rv;
    CertStatus expected_status;
    bool known_root;
  } cases[] = {
      {"valid", Fault::kNone, OK, 0, true},
      {"unknown root", Fault::kUnknownRoot, ERR_CERT_AUTHORITY_INVALID,
       CERT_STATUS_AUTHORITY_INVALID, false},
      {"additional anchor", Fault::kAdditionalAnchor, OK, 0, false},
      {"expired leaf", Fault::kExpiredLeaf, ERR_CERT_DATE_INVALID,
       CERT_STATUS_DATE_INVALID, true},
      {"intermediate not yet valid", Fault::kIntermediateNotYetValid,
       ERR_CERT_DATE_INVALID, CERT_STATUS_DATE_INVALID, true},
      {"intermediate not a CA", Fault::kIntermediateNotACa, ERR_CERT_INVALID,
       CERT_STATUS_INVALID, true},
      {"bad leaf signature", Fault::kBadLeafSignature, ERR_CERT_INVALID,
       CERT_STATUS_INVALID, true},
      {"missing intermediate", Fault::kMissingIntermediate,
       ERR_CERT_AUTHORITY_INVALID, CERT_STATUS_AUTHORITY_INVALID, false},
      {"garbage intermediate", Fault::kGarbageIntermediate, ERR_CERT_INVALID,
       CERT_STATUS_INVALID, false},
      {"wrong host and expired", Fault::kWrongHostAndExpired,
       ERR_CERT_COMMON_NAME_INVALID,
       CERT_STATUS_COMMON_NAME_INVALID | CERT_STATUS_DATE_INVALID, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CertBuilder::Chain chain =
        CertBuilder::CreateSimpleChain("Test Trust Ltd.");
    // An unrelated self-signed CA. It fills the known roots where the chain's own root must not be
    // among them, so those cases run against a root store that is not empty.
    CertBuilder other_root(nullptr);
    other_root.SetCaConstraints();
    std::string host = kHost;
    switch (c.fault) {
      case Fault::kExpiredLeaf:
      case Fault::kWrongHostAndExpired:
        // Expired by one second. The period is one second short of 60 days, far below 398, so the
        // validity-length bit cannot join the expected status.
        chain.leaf->SetValidity(FixedNow() - base::Days(60),
                                FixedNow() - base::Seconds(1));
        if (c.fault == Fault::kWrongHostAndExpired) {
          host = "other.example.test";
        }
        break;
      case Fault::kIntermediateNotYetValid:
        // Only the intermediate is early, by one second, which shows that dates are checked along
        // the chain and not just on the leaf.
        chain.intermediate->SetValidity(FixedNow() + base::Seconds(1),
                                        FixedNow() + base::Days(60));
        break;
      case Fault::kIntermediateNotACa:
        // The path is still found by name and the signatures hold, so the missing CA right is the
        // sole problem. It has no case of its own in MapVerifyError() and falls to the default,
        // CERT_STATUS_INVALID.
        chain.intermediate->SetExtension(NID_basic_constraints,
                                         "critical,CA:FALSE");
        break;
      default:
        break;
    }
    scoped_refptr<X509Certificate> cert = chain.leaf->GetX509CertificateChain();
    if (c.fault == Fault::kBadLeafSignature) {
      // The signature has to be damaged after signing, as a builder would produce a valid one.
      // Flipping one bit keeps all lengths, so the leaf still parses and the fault reaches the
      // signature check instead of ending at the parser.
      CertBuffer leaf = cert->cert_buffer();
      leaf.back() ^= 0x01;  // The last byte of the signature.
      cert =
          X509Certificate::CreateFromBuffer(leaf, cert->intermediate_buffers());
    } else if (c.fault == Fault::kMissingIntermediate) {
      cert = chain.leaf->GetX509Certificate();
    } else if (c.fault == Fault::kGarbageIntermediate) {
      // Creation accepts an intermediate that is no certificate, as the assertion below requires,
      // so the failure comes from the parse loop in VerifyInternal(). That returns at once, hence
      // a lone CERT_STATUS_INVALID.
      cert = X509Certificate::CreateFromBuffer(cert->cert_buffer(),
                                               {CertBuffer{0x30, 0x03, 0x02}});
    }
    ASSERT_TRUE(cert);

    scoped_refptr<CertVerifyProc> verifier;
    if (c.fault == Fault::kUnknownRoot) {
      verifier = MakeVerifier({other_root.GetX509Certificate()});
    } else if (c.fault == Fault::kAdditionalAnchor) {
      // The chain's root is trusted but not recorded in the verifier's known roots, so the result
      // is OK with the known-root flag false.
      verifier = MakeVerifier({other_root.GetX509Certificate()},
                              {chain.root->GetX509Certificate()});
    } else {
      verifier = MakeVerifier({chain.root->GetX509Certificate()});
    }

    CertVerifyResult result;
    EXPECT_EQ(verifier->Verify(cert.get(), host, &result), c.expected_rv);
    // Compared for equality, not tested for a bit: the verify callback gathers problems from the
    // whole chain, so a second, unexpected one would show here.
    EXPECT_EQ(result.cert_status, c.expected_status);
    EXPECT_EQ(result.is_issued_by_known_root, c.known_root);
    // Holds for failures too. Verify() stores the input certificate before VerifyInternal() runs,
    // which is what the garbage case ends up with.
    ASSERT_TRUE(result.verified_cert);
    // The anchor counts among the intermediate buffers, so root, intermediate and leaf give two of
    // them.
    if (c.expected_rv == OK) {
      // Leaf first, then each issuer up to the anchor.
      ASSERT_EQ(result.verified_cert->intermediate_buffers().size(), 2u);
      EXPECT_EQ(result.verified_cert->cert_buffer(), cert->cert_buffer());
      EXPECT_EQ(result.verified_cert->intermediate_buffers()[0],
                chain.intermediate->GetX509Certificate()->cert_buffer());
      EXPECT_EQ(result.verified_cert->intermediate_buffers()[1],
                chain.root->GetX509Certificate()->cert_buffer());
    }
  }
}

TEST_F(CertVerifyProcTest, HostNameMatchesSubjectAltNamesOnly) {
  CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("Test Trust Ltd.");
  // The common name differs from all the alternative names below, so a match on it could come from
  // nowhere else.
  chain.leaf->SetSubject({{"CN", "cn-only.example.test"}});
  chain.leaf->SetSubjectAltNames({"DNS:www.example.test",
                                  "DNS:*.wild.example.test", "IP:192.0.2.7",
                                  "IP:2001:db8::7"});
  scoped_refptr<CertVerifyProc> verifier =
      MakeVerifier({chain.root->GetX509Certificate()});
  scoped_refptr<X509Certificate> cert = chain.leaf->GetX509CertificateChain();
  struct Case {
    std::string host;
    bool matches;
  } cases[] = {
      {"www.example.test", true},
      {"WWW.Example.TEST", true},
      {"www.example.test.", true},
      {"a.wild.example.test", true},
      {"192.0.2.7", true},
      {"[2001:db8::7]", true},
      {"2001:db8::7", true},
      {"www.example.test..", false},
      {".", false},
      {"", false},
      {"example.test", false},
      {"a.b.wild.example.test", false},
      {"cn-only.example.test", false},
      {"192.0.2.8", false},
      {std::string("www.example.test\0.evil.test", 27), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    CertVerifyResult result;
    const int rv = verifier->Verify(cert.get(), c.host, &result);
    EXPECT_EQ(rv, c.matches ? OK : ERR_CERT_COMMON_NAME_INVALID);
    EXPECT_EQ(result.cert_status,
              c.matches ? 0u : CERT_STATUS_COMMON_NAME_INVALID);
  }

  // Without subject alternative names the common name is not used either.
  CertBuilder cn_only(chain.intermediate.get());
  cn_only.SetSubject({{"CN", kHost}});
  CertVerifyResult result;
  EXPECT_EQ(
      verifier->Verify(cn_only.GetX509CertificateChain().get(), kHost, &result),
      ERR_CERT_COMMON_NAME_INVALID);
}

TEST_F(CertVerifyProcTest, ChainOrderAsSent) {
  // A four-level chain: root, two intermediates, leaf.
  CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("Test Trust Ltd.");
  // Issued by the first intermediate and issuer of the leaf, so the correct order upwards is leaf,
  // second, first, root.
  CertBuilder second(chain.intermediate.get());
  second.SetCaConstraints();
  CertBuilder leaf(&second);
  leaf.SetSubjectAltNames({"DNS:www.example.test"});
  scoped_refptr<CertVerifyProc> verifier =
      MakeVerifier({chain.root->GetX509Certificate()});
  const std::string& leaf_der = leaf.GetDER();
  const std::string& second_der = second.GetDER();
  const std::string& first_der = chain.intermediate->GetDER();

  // Intermediates in any order: the verifier builds the path itself.
  scoped_refptr<X509Certificate> shuffled =
      X509Certificate::CreateFromDERCertChain(
          {leaf_der, first_der, second_der});
  CertVerifyResult result;
  EXPECT_EQ(verifier->Verify(shuffled.get(), kHost, &result), OK);
  // Three buffers: second, first and the root from the store. The first intermediate was sent
  // ahead of the second, yet the second is reported first, so the verified chain follows the path
  // built and not the order sent.
  ASSERT_EQ(result.verified_cert->intermediate_buffers().size(), 3u);
  EXPECT_EQ(result.verified_cert->intermediate_buffers()[0],
            CertBuffer(second_der.begin(), second_der.end()));

  // The leaf not first: the first certificate is verified as the server's; a
  // CA's key usage does not allow it, and it does not name the host.
  scoped_refptr<X509Certificate> leaf_last =
      X509Certificate::CreateFromDERCertChain(
          {second_der, first_der, leaf_der});
  // The result object is used again without clearing, which works because Verify() resets it
  // before adding bits. Two bits are set, and the code is that of CERT_STATUS_INVALID because it
  // outranks the name mismatch.
  EXPECT_EQ(verifier->Verify(leaf_last.get(), kHost, &result),
            ERR_CERT_INVALID);
  EXPECT_EQ(result.cert_status,
            CERT_STATUS_INVALID | CERT_STATUS_COMMON_NAME_INVALID);

  // Both arguments are checked before either is used, so a null result is turned down rather than
  // reset.
  EXPECT_EQ(verifier->Verify(nullptr, kHost, &result), ERR_INVALID_ARGUMENT);
  EXPECT_EQ(verifier->Verify(shuffled.get(), kHost, nullptr),
            ERR_INVALID_ARGUMENT);
}

// The maximum-validity rule applies to leaves issued by known roots only.
TEST_F(CertVerifyProcTest, MaximumValidityForKnownRoots) {
  // The comparison is strict: 398 days is exactly the limit and passes, 399 is over it. The same
  // 1095 days that fail under a known root pass when the root is only an additional anchor. The
  // organisation is not the maker's, so the exemption plays no part.
  struct Case {
    int leaf_days;
    bool known_root;
    bool too_long;
  } cases[] = {
      {398, true, false},
      {399, true, true},
      {3 * 365, true, true},
      {3 * 365, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.leaf_days << " days, known root " << c.known_root);
    CertBuilder::Chain chain =
        CertBuilder::CreateSimpleChain("Test Trust Ltd.");
    SetValidDays(*chain.leaf, c.leaf_days);
    scoped_refptr<CertVerifyProc> verifier =
        c.known_root ? MakeVerifier({chain.root->GetX509Certificate()})
                     : MakeVerifier({}, {chain.root->GetX509Certificate()});
    CertVerifyResult result;
    // The chain verifies as OK, so the error arises in Verify() itself, which maps the status to a
    // code after adding the bit.
    EXPECT_EQ(verifier->Verify(chain.leaf->GetX509CertificateChain().get(),
                               kHost, &result),
              c.too_long ? ERR_CERT_VALIDITY_TOO_LONG : OK);
    EXPECT_EQ(result.cert_status,
              c.too_long ? CERT_STATUS_VALIDITY_TOO_LONG : 0u);
    // Pins the number behind the name, 1 << 15. The other expectations use the constant and would
    // silently follow if it were renumbered.
    EXPECT_EQ(CERT_STATUS_VALIDITY_TOO_LONG, 0x8000u);
  }
}

// Chains whose root names the maker's organisation are exempt from the
// maximum-validity rule; any other spelling, and any other certificate of the
// chain naming it, is not.
TEST_F(CertVerifyProcTest, ValidityExemptionForTheMakersOrganisation) {
  using Names = std::vector<std::string>;
  // A four-level chain: root, upper intermediate, issuing intermediate, leaf.
  struct Case {
    // The organisation names are compared byte for byte, and a match on one of several suffices.
    // The NUL case has 14 characters, 13 of text and one NUL; it would pass a comparison that
    // stops at the NUL, but string_view also compares the length.
    const char* name;
    Names root;
    Names upper;
    Names issuing;
    bool exempt;
  } cases[] = {
      {"maker's root", {"Zelkware Ltd."}, {"Test Issuing Ltd."}, {}, true},
      {"another root", {"Test Trust Ltd."}, {"Test Issuing Ltd."}, {}, false},
      {"other case", {"zelkware ltd."}, {}, {}, false},
      {"upper case", {"ZELKWARE LTD."}, {}, {}, false},
      {"no final period", {"Zelkware Ltd"}, {}, {}, false},
      {"extra inner space", {"Zelkware  Ltd."}, {}, {}, false},
      {"surrounding spaces", {" Zelkware Ltd. "}, {}, {}, false},
      {"trailing NUL", {std::string("Zelkware Ltd.\0", 14)}, {}, {}, false},
      {"longer", {"Zelkware Ltd.."}, {}, {}, false},
      {"one of several", {"Test Trust Ltd.", "Zelkware Ltd."}, {}, {}, true},
      {"upper intermediate names it",
       {"Test Trust Ltd."},
       {"Zelkware Ltd."},
       {},
       false},
      {"issuing intermediate names it",
       {"Test Trust Ltd."},
       {},
       {"Zelkware Ltd."},
       false},
  };
  // A distinct common name per certificate keeps the subjects apart when their organisations are
  // equal or absent. Path building links a certificate to its issuer by name, so equal subjects
  // would blur the levels.
  auto subject = [](const Names& organizations, const char* common_name) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& organization : organizations) {
      entries.emplace_back("O", organization);
    }
    entries.emplace_back("CN", common_name);
    return entries;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The organisation given here does not matter, because the root's subject is replaced on the
    // next line.
    CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("unused");
    chain.root->SetSubject(subject(c.root, "Test Root CA"));
    chain.intermediate->SetSubject(subject(c.upper, "Test Upper CA"));
    CertBuilder issuing(chain.intermediate.get());
    issuing.SetSubject(subject(c.issuing, "Test Issuing CA"));
    issuing.SetCaConstraints();
    CertBuilder leaf(&issuing);
    leaf.SetSubjectAltNames({"DNS:www.example.test"});
    // 1095 days is over the limit in each case, so the root's name alone decides between OK and
    // the error.
    SetValidDays(leaf, 3 * 365);

    scoped_refptr<CertVerifyProc> verifier =
        MakeVerifier({chain.root->GetX509Certificate()});
    zelk::test::ScopedLogCapture log;
    CertVerifyResult result;
    const int rv =
        verifier->Verify(leaf.GetX509CertificateChain().get(), kHost, &result);
    EXPECT_TRUE(result.is_issued_by_known_root);
    // Issuing, upper and root, in that order. Verify() reads the last buffer, which is why a
    // maker's name on either intermediate has no effect.
    EXPECT_EQ(result.verified_cert->intermediate_buffers().size(), 3u);
    EXPECT_EQ(rv, c.exempt ? OK : ERR_CERT_VALIDITY_TOO_LONG);
    EXPECT_EQ(result.cert_status,
              c.exempt ? 0u : CERT_STATUS_VALIDITY_TOO_LONG);
    // An anchor that failed to parse would also deny the exemption, with this warning. Its absence
    // shows that the cases without exemption were decided by the name that was read.
    EXPECT_TRUE(log.Messages("WARNING").empty());
  }
}

// A leaf that is its own trust anchor is decided by its issuer name.
TEST_F(CertVerifyProcTest, ValidityExemptionForALeafThatIsItsOwnAnchor) {
  struct Case {
    const char* organization;
    bool exempt;
  } cases[] = {{"Zelkware Ltd.", true}, {"Test Trust Ltd.", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.organization);
    // With no issuer the certificate is self-signed, so the organisation set as its subject is
    // also the one in its issuer name.
    CertBuilder leaf(nullptr);
    leaf.SetSubject({{"O", c.organization}, {"CN", kHost}});
    leaf.SetSubjectAltNames({"DNS:www.example.test"});
    SetValidDays(leaf, 3 * 365);
    scoped_refptr<CertVerifyProc> verifier =
        MakeVerifier({leaf.GetX509Certificate()});
    CertVerifyResult result;
    EXPECT_EQ(verifier->Verify(leaf.GetX509Certificate().get(), kHost, &result),
              c.exempt ? OK : ERR_CERT_VALIDITY_TOO_LONG);
    EXPECT_TRUE(result.is_issued_by_known_root);
    // No buffer follows the leaf, so Verify() falls back to the issuer of the verified certificate
    // itself. VerifyInternal() likewise looks up the leaf's own bytes among the known roots.
    EXPECT_TRUE(result.verified_cert->intermediate_buffers().empty());
    EXPECT_EQ(result.cert_status,
              c.exempt ? 0u : CERT_STATUS_VALIDITY_TOO_LONG);
  }
}

// The exemption only skips the added status bit; a chain failing for
// another reason keeps its error, exempt or not.
TEST_F(CertVerifyProcTest, ValidityExemptionKeepsOtherErrors) {
  // For each fault, the exempt and the ordinary root give the same code and differ only in the
  // validity bit. Verify() replaces the code only when it is OK, so an earlier error stands
  // whether or not the bit is added.
  struct Case {
    const char* root_organization;
    bool expired;
    int expected_rv;
    CertStatus expected_status;
  } cases[] = {
      {"Zelkware Ltd.", true, ERR_CERT_DATE_INVALID, CERT_STATUS_DATE_INVALID},
      {"Test Trust Ltd.", true, ERR_CERT_DATE_INVALID,
       CERT_STATUS_DATE_INVALID | CERT_STATUS_VALIDITY_TOO_LONG},
      {"Zelkware Ltd.", false, ERR_CERT_COMMON_NAME_INVALID,
       CERT_STATUS_COMMON_NAME_INVALID},
      {"Test Trust Ltd.", false, ERR_CERT_COMMON_NAME_INVALID,
       CERT_STATUS_COMMON_NAME_INVALID | CERT_STATUS_VALIDITY_TOO_LONG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.root_organization << ", expired " << c.expired);
    CertBuilder::Chain chain =
        CertBuilder::CreateSimpleChain(c.root_organization);
    if (c.expired) {
      // From 1095 days ago to one day ago is 1094 days, so this leaf is expired and over the limit
      // at once.
      chain.leaf->SetValidity(FixedNow() - base::Days(3 * 365),
                              FixedNow() - base::Days(1));
    } else {
      SetValidDays(*chain.leaf, 3 * 365);
    }
    scoped_refptr<CertVerifyProc> verifier =
        MakeVerifier({chain.root->GetX509Certificate()});
    CertVerifyResult result;
    EXPECT_EQ(
        verifier->Verify(chain.leaf->GetX509CertificateChain().get(),
                         c.expired ? kHost : "other.example.test", &result),
        c.expected_rv);
    EXPECT_EQ(result.cert_status, c.expected_status);
  }
}

// A verifier that reports a chain of its choosing as issued by a known root,
// with the result code and status it is given.
class FixedChainVerifyProc : public CertVerifyProc {
 public:
  // Isolates the checks that Verify() makes on an implementation's result. The builtin verifier
  // encodes its chain from certificates it has parsed, so it could not deliver an unreadable
  // anchor.
  FixedChainVerifyProc(scoped_refptr<X509Certificate> chain,
                       int rv,
                       CertStatus status)
      : chain_(std::move(chain)), rv_(rv), status_(status) {}

 private:
  ~FixedChainVerifyProc() override = default;

  int VerifyInternal(X509Certificate*,
                     std::string_view,
                     CertVerifyResult* verify_result) override {
    // Replaces the certificate that Verify() stored beforehand. The chain's last buffer is then
    // what the exemption reads, while the validity period is still measured on the certificate
    // passed to Verify().
    verify_result->verified_cert = chain_;
    verify_result->is_issued_by_known_root = true;
    verify_result->cert_status |= status_;
    return rv_;
  }

  const scoped_refptr<X509Certificate> chain_;
  const int rv_;
  const CertStatus status_;
};

// An anchor that does not parse cannot name the maker, so the platform's
// flag stands, with a warning; verification itself goes on.
TEST_F(CertVerifyProcTest, ValidityExemptionWarnsOnAnAnchorThatDoesNotParse) {
  CertBuilder::Chain chain = CertBuilder::CreateSimpleChain("Zelkware Ltd.");
  // The leaf's issuer names the maker too: only a readable anchor may exempt.
  chain.intermediate->SetSubject(
      {{"O", "Zelkware Ltd."}, {"CN", "Test Issuing CA"}});
  SetValidDays(*chain.leaf, 3 * 365);
  scoped_refptr<X509Certificate> leaf = chain.leaf->GetX509CertificateChain();
  const std::string& root_der = chain.root->GetDER();
  struct Case {
    const char* name;
    CertBuffer anchor;
    // What the fake verifier returns, next to what Verify() should make of it. An unreadable
    // anchor adds the validity bit in each case, but only an internal OK turns into
    // ERR_CERT_VALIDITY_TOO_LONG; ERR_FAILED with no status bits stays ERR_FAILED.
    int internal_rv;
    CertStatus internal_status;
    int expected_rv;
    CertStatus expected_status;
    bool warns;
  } cases[] = {
      {"readable anchor", CertBuffer(root_der.begin(), root_der.end()), OK, 0,
       OK, 0, false},
      {"garbage anchor", CertBuffer{0x30, 0x03, 0x02, 0x01}, OK, 0,
       ERR_CERT_VALIDITY_TOO_LONG, CERT_STATUS_VALIDITY_TOO_LONG, true},
      {"truncated anchor",
       CertBuffer(root_der.begin(), root_der.begin() + root_der.size() / 2), OK,
       0, ERR_CERT_VALIDITY_TOO_LONG, CERT_STATUS_VALIDITY_TOO_LONG, true},
      {"garbage anchor, chain already failing", CertBuffer{0x00},
       ERR_CERT_DATE_INVALID, CERT_STATUS_DATE_INVALID, ERR_CERT_DATE_INVALID,
       CERT_STATUS_DATE_INVALID | CERT_STATUS_VALIDITY_TOO_LONG, true},
      // A failure that no status bit stands for keeps its code too.
      {"garbage anchor, verifier failed", CertBuffer{0x00}, ERR_FAILED, 0,
       ERR_FAILED, CERT_STATUS_VALIDITY_TOO_LONG, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the real leaf and its issuer and puts the case's anchor last, where Verify() looks for
    // the root. Creation does not fail on unreadable bytes there, so the parse failure happens
    // inside Verify().
    scoped_refptr<X509Certificate> verified = X509Certificate::CreateFromBuffer(
        leaf->cert_buffer(), {leaf->intermediate_buffers()[0], c.anchor});
    ASSERT_TRUE(verified);
    auto verifier = base::MakeRefCounted<FixedChainVerifyProc>(
        verified, c.internal_rv, c.internal_status);
    zelk::test::ScopedLogCapture log;
    CertVerifyResult result;
    EXPECT_EQ(verifier->Verify(leaf.get(), kHost, &result), c.expected_rv);
    EXPECT_EQ(result.cert_status, c.expected_status);
    // Checked in both directions: the readable anchor must not log the warning. The text is part
    // of the expectation, so rewording the message in Verify() breaks this test.
    EXPECT_EQ(log.Has("WARNING",
                      "Failed to parse intermediate certificate "
                      "when retrieving root CA"),
              c.warns);
  }
}

// Severity does not follow the bit numbers, so neither the lowest nor the highest set bit would
// do: the name mismatch (bit 0) beats the date (bit 1), but the authority error (bit 2) beats the
// name mismatch, and the name constraint (bit 14) beats the date.
TEST(CertStatusFlagsTest, MostSeriousErrorWins) {
  struct Case {
    CertStatus status;
    int expected;
  } cases[] = {
      {0, OK},
      {CERT_STATUS_VALIDITY_TOO_LONG, ERR_CERT_VALIDITY_TOO_LONG},
      {CERT_STATUS_DATE_INVALID | CERT_STATUS_VALIDITY_TOO_LONG,
       ERR_CERT_DATE_INVALID},
      {CERT_STATUS_COMMON_NAME_INVALID | CERT_STATUS_DATE_INVALID,
       ERR_CERT_COMMON_NAME_INVALID},
      {CERT_STATUS_AUTHORITY_INVALID | CERT_STATUS_COMMON_NAME_INVALID,
       ERR_CERT_AUTHORITY_INVALID},
      {CERT_STATUS_INVALID | CERT_STATUS_AUTHORITY_INVALID, ERR_CERT_INVALID},
      {CERT_STATUS_NAME_CONSTRAINT_VIOLATION | CERT_STATUS_DATE_INVALID,
       ERR_CERT_NAME_CONSTRAINT_VIOLATION},
      {CERT_STATUS_REVOKED | CERT_STATUS_AUTHORITY_INVALID, ERR_CERT_REVOKED},
  };
  for (const Case& c : cases) {
    // The status is streamed because the cases have no names; a failure then shows which
    // combination of bits it was.
    EXPECT_EQ(MapCertStatusToNetError(c.status), c.expected) << c.status;
  }
}

}  // namespace
}  // namespace net
