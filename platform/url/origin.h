// Mirrors the platform's url/origin.h: the origin of a URL, either a
// (scheme, host, port) tuple or opaque. Origins of http, https, ws, wss, ftp,
// chrome, chrome-extension, devtools and file URLs are tuples; those of
// data:, about:, javascript:, every other scheme and invalid URLs are opaque.
// An opaque origin carries a process-unique nonce, so it equals only its own
// copies.
//
// Leaves out precursor tuples of opaque origins, blob:/filesystem: inner
// origins, Origin::Resolve and the mojo and serialisation-for-IPC helpers.
#ifndef URL_ORIGIN_H_
#define URL_ORIGIN_H_

#include <cstdint>
#include <iosfwd>
#include <string>

class GURL;

namespace url {

class Origin {
 public:
  // A new opaque origin.
  Origin();
  Origin(const Origin&);
  Origin(Origin&&) noexcept;
  Origin& operator=(const Origin&);
  Origin& operator=(Origin&&) noexcept;
  ~Origin();

  static Origin Create(const GURL& url);

  // Empty text and 0 for an opaque origin.
  const std::string& scheme() const;
  const std::string& host() const;
  uint16_t port() const { return opaque() ? 0 : port_; }
  bool opaque() const { return nonce_ != 0; }

  // "scheme://host[:port]/" for a tuple ("file:///" for file), an empty
  // GURL for an opaque origin.
  GURL GetURL() const;
  // "scheme://host[:port]" with the default port left out, "file://" for
  // file, "null" for an opaque origin.
  std::string Serialize() const;

  bool IsSameOriginWith(const Origin& other) const;
  // Same as comparing with Origin::Create(url); never true for an opaque
  // origin.
  bool IsSameOriginWith(const GURL& url) const;

  friend bool operator==(const Origin& a, const Origin& b) {
    return a.IsSameOriginWith(b);
  }
  // An order for maps and sets: tuples by scheme, host and port, opaque
  // origins after every tuple, by nonce.
  friend bool operator<(const Origin& a, const Origin& b);

 private:
  Origin(std::string scheme, std::string host, uint16_t port);

  std::string scheme_;
  std::string host_;
  uint16_t port_ = 0;
  // 0 for a tuple origin.
  uint64_t nonce_;
};

std::ostream& operator<<(std::ostream& out, const Origin& origin);

}  // namespace url

#endif  // URL_ORIGIN_H_
