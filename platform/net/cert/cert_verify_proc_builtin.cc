#include "net/cert/cert_verify_proc_builtin.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/time/time.h"
#include "net/base/net_errors.h"
#include "net/cert/cert_status_flags.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_util.h"

namespace net {

namespace {

struct StoreDeleter {
  void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct StoreCtxDeleter {
  void operator()(X509_STORE_CTX* ctx) const { X509_STORE_CTX_free(ctx); }
};
struct StackDeleter {
  void operator()(STACK_OF(X509) * certs) const {
    sk_X509_pop_free(certs, X509_free);
  }
};
using ScopedStack = std::unique_ptr<STACK_OF(X509), StackDeleter>;

CertStatus MapVerifyError(int error) {
  switch (error) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
      return CERT_STATUS_DATE_INVALID;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED:
      return CERT_STATUS_AUTHORITY_INVALID;
    case X509_V_ERR_CERT_REVOKED:
      return CERT_STATUS_REVOKED;
    case X509_V_ERR_PERMITTED_VIOLATION:
    case X509_V_ERR_EXCLUDED_VIOLATION:
    case X509_V_ERR_SUBTREE_MINMAX:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_TYPE:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_SYNTAX:
    case X509_V_ERR_UNSUPPORTED_NAME_SYNTAX:
    case X509_V_ERR_NAME_CONSTRAINTS_WITHOUT_SANS:
      return CERT_STATUS_NAME_CONSTRAINT_VIOLATION;
    default:
      // Bad signatures, constraints, key usages, purposes, critical
      // extensions the library does not know, and its own failures.
      return CERT_STATUS_INVALID;
  }
}

// Records each problem and lets the library go on, so the status names every
// problem of the chain and not only the first.
int RecordVerifyError(int ok, X509_STORE_CTX* ctx) {
  if (!ok) {
    auto* status = static_cast<CertStatus*>(X509_STORE_CTX_get_app_data(ctx));
    *status |= MapVerifyError(X509_STORE_CTX_get_error(ctx));
  }
  return 1;
}

// Whether the leaf's subject alternative names cover `hostname`. Host names
// are matched without regard to case (the library's comparison) and with a
// final dot (a fully qualified name) taken off; IP literals are matched
// against IP address names.
bool MatchesHostname(X509* leaf, std::string_view hostname) {
  std::string host(hostname);
  if (!host.empty() && host.back() == '.') {
    host.pop_back();
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (host.empty() || host.find('\0') != std::string::npos) {
    return false;
  }
  unsigned char address[16];
  bool matches = false;
  if (inet_pton(AF_INET, host.c_str(), address) == 1 ||
      inet_pton(AF_INET6, host.c_str(), address) == 1) {
    matches = X509_check_ip_asc(leaf, host.c_str(), 0) == 1;
  } else {
    matches =
        X509_check_host(leaf, host.data(), host.size(),
                        X509_CHECK_FLAG_NEVER_CHECK_SUBJECT, nullptr) == 1;
  }
  ERR_clear_error();
  return matches;
}

class CertVerifyProcBuiltin : public CertVerifyProc {
 public:
  CertVerifyProcBuiltin(std::unique_ptr<TrustStoreChrome> root_store,
                        const InstanceParams& instance_params)
      : store_(X509_STORE_new()) {
    CHECK(store_);
    for (const scoped_refptr<X509Certificate>& root : root_store->anchors()) {
      AddTrustAnchor(*root, /*is_known_root=*/true);
    }
    for (const scoped_refptr<X509Certificate>& anchor :
         instance_params.additional_trust_anchors) {
      if (anchor) {
        AddTrustAnchor(*anchor, /*is_known_root=*/false);
      }
    }
  }

 private:
  ~CertVerifyProcBuiltin() override = default;

  void AddTrustAnchor(const X509Certificate& anchor, bool is_known_root) {
    x509_util::ScopedX509 cert =
        x509_util::ParseCertificate(anchor.cert_buffer());
    if (!cert) {
      LOG(ERROR) << "A trust anchor does not parse";
      return;
    }
    // The store takes its own reference; a certificate it holds already is
    // refused, which is harmless.
    if (!X509_STORE_add_cert(store_.get(), cert.get())) {
      ERR_clear_error();
    }
    if (is_known_root) {
      known_roots_.emplace(anchor.cert_buffer().begin(),
                           anchor.cert_buffer().end());
    }
  }

  int VerifyInternal(X509Certificate* cert,
                     std::string_view hostname,
                     CertVerifyResult* verify_result) override {
    x509_util::ScopedX509 leaf =
        x509_util::ParseCertificate(cert->cert_buffer());
    ScopedStack intermediates(sk_X509_new_null());
    if (!leaf || !intermediates) {
      verify_result->cert_status |= CERT_STATUS_INVALID;
      return ERR_CERT_INVALID;
    }
    for (const CertBuffer& buffer : cert->intermediate_buffers()) {
      x509_util::ScopedX509 intermediate = x509_util::ParseCertificate(buffer);
      if (!intermediate ||
          !sk_X509_push(intermediates.get(), intermediate.get())) {
        // A link that cannot be read makes the chain as sent invalid.
        ERR_clear_error();
        verify_result->cert_status |= CERT_STATUS_INVALID;
        return ERR_CERT_INVALID;
      }
      intermediate.release();  // Owned by the stack now.
    }

    std::unique_ptr<X509_STORE_CTX, StoreCtxDeleter> ctx(X509_STORE_CTX_new());
    CertStatus status = 0;
    if (!ctx || !X509_STORE_CTX_init(ctx.get(), store_.get(), leaf.get(),
                                     intermediates.get())) {
      ERR_clear_error();
      verify_result->cert_status |= CERT_STATUS_INVALID;
      return ERR_CERT_INVALID;
    }
    X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(ctx.get()),
                               base::Time::Now().ToTimeT());
    X509_STORE_CTX_set_purpose(ctx.get(), X509_PURPOSE_SSL_SERVER);
    X509_STORE_CTX_set_app_data(ctx.get(), &status);
    X509_STORE_CTX_set_verify_cb(ctx.get(), RecordVerifyError);
    if (X509_verify_cert(ctx.get()) != 1 && status == 0) {
      // A failure the library did not report through the callback.
      status |= CERT_STATUS_INVALID;
    }
    ERR_clear_error();

    // The chain as built: the leaf, then each issuer up to the anchor.
    ScopedStack chain(X509_STORE_CTX_get1_chain(ctx.get()));
    std::vector<CertBuffer> chain_buffers;
    for (size_t i = 1; chain && i < sk_X509_num(chain.get()); ++i) {
      chain_buffers.push_back(
          x509_util::EncodeCertificate(sk_X509_value(chain.get(), i)));
    }
    if (chain && sk_X509_num(chain.get()) > 0) {
      const CertBuffer& anchor =
          chain_buffers.empty() ? cert->cert_buffer() : chain_buffers.back();
      verify_result->is_issued_by_known_root =
          (status & CERT_STATUS_AUTHORITY_INVALID) == 0 &&
          known_roots_.contains(std::string(anchor.begin(), anchor.end()));
      if (scoped_refptr<X509Certificate> verified =
              X509Certificate::CreateFromBuffer(cert->cert_buffer(),
                                                std::move(chain_buffers))) {
        verify_result->verified_cert = std::move(verified);
      }
    }

    if (!MatchesHostname(leaf.get(), hostname)) {
      status |= CERT_STATUS_COMMON_NAME_INVALID;
    }
    verify_result->cert_status |= status;
    return MapCertStatusToNetError(verify_result->cert_status);
  }

  const std::unique_ptr<X509_STORE, StoreDeleter> store_;
  // The DER of each root of the root store, as text: g++ 12's optimiser
  // misreads the byte vectors' comparison as an overread.
  std::set<std::string> known_roots_;
};

}  // namespace

scoped_refptr<CertVerifyProc> CreateCertVerifyProcBuiltin(
    std::unique_ptr<TrustStoreChrome> root_store,
    const CertVerifyProc::InstanceParams& instance_params) {
  CHECK(root_store);
  return base::MakeRefCounted<CertVerifyProcBuiltin>(std::move(root_store),
                                                     instance_params);
}

}  // namespace net
