/*
 * Reduces a URL to the identity used for same-origin checks, and compares, orders and prints such
 * identities. Create yields either a tuple with nonce_ 0 or an opaque origin with a fresh nonce,
 * and the accessors, serialisation and equality branch on that one field. Serialize builds the
 * text that GetURL and the stream operator reuse.
 */
#include "url/origin.h"

#include <atomic>
#include <ostream>
#include <tuple>

#include "base/no_destructor.h"
#include "url/gurl.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

namespace {

// Starts at 1 because nonce 0 marks a tuple. Relaxed order is enough, as only the uniqueness of
// the number matters.
uint64_t NewNonce() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

const std::string& EmptyString() {
  static const base::NoDestructor<std::string> kEmpty;
  return *kEmpty;
}

}  // namespace

Origin::Origin() : nonce_(NewNonce()) {}

Origin::Origin(std::string scheme, std::string host, uint16_t port)
    : scheme_(std::move(scheme)),
      host_(std::move(host)),
      port_(port),
      nonce_(0) {}

// Copying nonce_ too is what keeps a copy of an opaque origin equal to its source.
Origin::Origin(const Origin&) = default;
Origin::Origin(Origin&&) noexcept = default;
Origin& Origin::operator=(const Origin&) = default;
Origin& Origin::operator=(Origin&&) noexcept = default;
Origin::~Origin() = default;

// static
Origin Origin::Create(const GURL& url) {
  if (!url.is_valid() || !url.IsStandard()) {
    return Origin();
  }
  if (url.SchemeIsFile()) {
    return Origin(url.scheme(), url.host(), 0);
  }
  if (!url.has_host()) {
    return Origin();
  }
  // A scheme without a default port, such as chrome, gives a negative value here, stored as 0.
  int port = url.EffectiveIntPort();
  return Origin(url.scheme(), url.host(),
                port < 0 ? 0 : static_cast<uint16_t>(port));
}

const std::string& Origin::scheme() const {
  return opaque() ? EmptyString() : scheme_;
}

const std::string& Origin::host() const {
  return opaque() ? EmptyString() : host_;
}

GURL Origin::GetURL() const {
  if (opaque()) {
    return GURL();
  }
  if (scheme_ == kFileScheme) {
    return GURL("file:///");
  }
  return GURL(Serialize() + "/");
}

std::string Origin::Serialize() const {
  if (opaque()) {
    return "null";
  }
  if (scheme_ == kFileScheme) {
    return "file://";
  }
  std::string out = scheme_ + kStandardSchemeSeparator + host_;
  if (port_ != 0 && port_ != DefaultPortForScheme(scheme_)) {
    out += ':';
    out += std::to_string(port_);
  }
  return out;
}

bool Origin::IsSameOriginWith(const Origin& other) const {
  if (opaque() || other.opaque()) {
    // A tuple's nonce of 0 never matches an opaque one, so mixed pairs differ.
    return nonce_ == other.nonce_;
  }
  return scheme_ == other.scheme_ && host_ == other.host_ &&
         port_ == other.port_;
}

bool Origin::IsSameOriginWith(const GURL& url) const {
  return !opaque() && IsSameOriginWith(Origin::Create(url));
}

bool operator<(const Origin& a, const Origin& b) {
  return std::tie(a.nonce_, a.scheme_, a.host_, a.port_) <
         std::tie(b.nonce_, b.scheme_, b.host_, b.port_);
}

std::ostream& operator<<(std::ostream& out, const Origin& origin) {
  return out << origin.Serialize();
}

}  // namespace url
