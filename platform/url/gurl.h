// Mirrors the platform's url/gurl.h: a URL parsed and canonicalised once at
// construction, with its canonical text and the parts read from it.
//
// Standard schemes (http, https, ws, wss, ftp, file, chrome,
// chrome-extension, devtools) are canonicalised: scheme and host lower case,
// escapes in the host decoded, IPv4 hosts as dotted quads, IPv6 hosts in
// brackets, default ports dropped, "." and ".." resolved, an empty path
// written as "/", unsafe characters escaped. A trailing dot in a host name
// is kept. Other schemes (data, about, javascript, ...) are path URLs.
//
// Leaves out IDN (non-ASCII host names are invalid), the inner URLs of blob:
// and filesystem:, and the string16 constructors. Unlike the platform,
// spec() of an invalid URL returns empty text instead of failing a debug
// check; possibly_invalid_spec() keeps the best-effort text.
#ifndef URL_GURL_H_
#define URL_GURL_H_

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "url/third_party/mozilla/url_parse.h"

class GURL {
 public:
  // Parts to change in ReplaceComponents; only what callers need: the path,
  // the query and the ref. Values are given unescaped or escaped; they are
  // canonicalised like a parsed URL's parts.
  class Replacements {
   public:
    void SetPathStr(std::string_view path) { path_ = std::string(path); }
    void SetQueryStr(std::string_view query) {
      query_ = std::string(query);
      clear_query_ = false;
    }
    void ClearQuery() {
      query_.reset();
      clear_query_ = true;
    }
    void SetRefStr(std::string_view ref) {
      ref_ = std::string(ref);
      clear_ref_ = false;
    }
    void ClearRef() {
      ref_.reset();
      clear_ref_ = true;
    }

   private:
    friend class GURL;
    std::optional<std::string> path_;
    std::optional<std::string> query_;
    std::optional<std::string> ref_;
    bool clear_query_ = false;
    bool clear_ref_ = false;
  };

  GURL();
  explicit GURL(std::string_view url_string);
  GURL(const GURL&);
  GURL(GURL&&) noexcept;
  GURL& operator=(const GURL&);
  GURL& operator=(GURL&&) noexcept;
  ~GURL();

  bool is_valid() const { return is_valid_; }
  bool is_empty() const { return spec_.empty(); }

  // The canonical text; empty for an invalid URL.
  const std::string& spec() const;
  // The canonical text even when the URL is invalid (for logs and errors).
  const std::string& possibly_invalid_spec() const { return spec_; }

  bool IsStandard() const;
  bool SchemeIs(std::string_view lower_ascii_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const;
  bool SchemeIsWSOrWSS() const;
  bool SchemeIsFile() const;

  bool has_scheme() const { return parsed_.scheme.is_valid(); }
  bool has_username() const { return parsed_.username.is_nonempty(); }
  bool has_password() const { return parsed_.password.is_nonempty(); }
  // A file URL such as "file:///tmp" has no host.
  bool has_host() const { return parsed_.host.is_nonempty(); }
  bool has_port() const { return parsed_.port.is_valid(); }
  bool has_path() const { return parsed_.path.is_nonempty(); }
  // "http://h/?" has an empty query; "http://h/" has none.
  bool has_query() const { return parsed_.query.is_valid(); }
  bool has_ref() const { return parsed_.ref.is_valid(); }

  std::string scheme() const { return ComponentString(parsed_.scheme); }
  std::string username() const { return ComponentString(parsed_.username); }
  std::string password() const { return ComponentString(parsed_.password); }
  // Lower case for standard schemes; IPv6 addresses keep their brackets.
  std::string host() const { return ComponentString(parsed_.host); }
  std::string port() const { return ComponentString(parsed_.port); }
  std::string path() const { return ComponentString(parsed_.path); }
  std::string query() const { return ComponentString(parsed_.query); }
  std::string ref() const { return ComponentString(parsed_.ref); }

  std::string_view scheme_piece() const {
    return ComponentView(parsed_.scheme);
  }
  std::string_view host_piece() const { return ComponentView(parsed_.host); }
  std::string_view path_piece() const { return ComponentView(parsed_.path); }
  std::string_view query_piece() const { return ComponentView(parsed_.query); }
  std::string_view ref_piece() const { return ComponentView(parsed_.ref); }

  // The host without the brackets of an IPv6 address.
  std::string HostNoBrackets() const;
  std::string_view HostNoBracketsPiece() const;
  bool HostIsIPAddress() const;

  // The port given in the URL, url::PORT_UNSPECIFIED when none is (a
  // scheme's default port is never written).
  int IntPort() const;
  // IntPort(), or the scheme's default port when none is given.
  int EffectiveIntPort() const;

  // The same URL with the path "/" and no query or ref; an empty GURL for
  // invalid and non-standard URLs.
  GURL GetWithEmptyPath() const;

  // |relative| resolved against this URL as a page would resolve a link.
  // An empty GURL when this URL is invalid, or when it is not hierarchical
  // and |relative| is neither absolute nor a ref.
  GURL Resolve(std::string_view relative) const;

  // A copy with the given parts replaced; an empty GURL when this URL is
  // invalid.
  GURL ReplaceComponents(const Replacements& replacements) const;

  const url::Parsed& parsed_for_possibly_invalid_spec() const {
    return parsed_;
  }

  friend bool operator==(const GURL& a, const GURL& b) {
    return a.spec_ == b.spec_;
  }
  friend bool operator<(const GURL& a, const GURL& b) {
    return a.spec_ < b.spec_;
  }
  friend bool operator==(const GURL& a, std::string_view b) {
    return a.spec_ == b;
  }

 private:
  std::string ComponentString(const url::Component& c) const;
  std::string_view ComponentView(const url::Component& c) const;

  std::string spec_;
  bool is_valid_ = false;
  url::Parsed parsed_;
};

// Writes possibly_invalid_spec().
std::ostream& operator<<(std::ostream& out, const GURL& url);

#endif  // URL_GURL_H_
