/*
 * Holds a URL as one canonical text, plus offsets into it for each part, both filled in by a
 * single url::Canonicalize call in the constructor. The accessors slice that text through
 * ComponentView, so returned views last only while the GURL is alive and unchanged. Resolve,
 * ReplaceComponents and GetWithEmptyPath never edit the parts in place: they assemble a new text
 * and parse it again, which leaves dot segments, escaping and validity to the canonicaliser.
 */
#include "url/gurl.h"

#include <ostream>

#include "base/no_destructor.h"
#include "base/strings/string_util.h"
#include "url/url_canon.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace {

bool IsSlash(char c) {
  return c == '/' || c == '\\';
}

// Whether |text| starts with "scheme:", i.e. is an absolute URL.
bool HasScheme(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      !base::IsAsciiAlpha(text[0])) {
    return false;
  }
  // A character outside the scheme alphabet before the colon makes the text relative: "a/b:c"
  // stops at the slash and is treated as a path.
  for (size_t i = 1; i < colon; ++i) {
    char c = text[i];
    if (!base::IsAsciiAlpha(c) && !base::IsAsciiDigit(c) && c != '+' &&
        c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

std::string_view TrimControlsAndSpaces(std::string_view text) {
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
  // and get trimmed as a control.
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
    text.remove_prefix(1);
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
    text.remove_suffix(1);
  }
  return text;
}

// A replacement part is spliced into a URL text that is parsed again, so the
// characters that would end the part there, or be stripped from it, are
// escaped first.
std::string EscapeReplacement(std::string_view text, std::string_view ends) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // A "%" passes through unchanged, so escapes already present are not doubled. With ends "#",
    // "a#b c" becomes "a%23b%20c".
    if (c <= 0x20 || ends.find(ch) != std::string_view::npos) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

}  // namespace

GURL::GURL() = default;

GURL::GURL(std::string_view url_string) {
  // spec_ and parsed_ belong together, since the offsets index this exact text; spec_ can hold
  // text even when the result is false.
  is_valid_ = url::Canonicalize(url_string, &spec_, &parsed_);
}

GURL::GURL(const GURL&) = default;
GURL::GURL(GURL&&) noexcept = default;
GURL& GURL::operator=(const GURL&) = default;
GURL& GURL::operator=(GURL&&) noexcept = default;
GURL::~GURL() = default;

const std::string& GURL::spec() const {
  // The function returns a reference, so the empty text needs static storage.
  static const base::NoDestructor<std::string> kEmpty;
  return is_valid_ ? spec_ : *kEmpty;
}

bool GURL::IsStandard() const {
  return url::IsStandard(scheme_piece());
}

bool GURL::SchemeIs(std::string_view lower_ascii_scheme) const {
  // The comparison is exact, so the argument has to be lower case like the canonical scheme.
  return parsed_.scheme.is_valid() && scheme_piece() == lower_ascii_scheme;
}

bool GURL::SchemeIsHTTPOrHTTPS() const {
  return SchemeIs(url::kHttpScheme) || SchemeIs(url::kHttpsScheme);
}

bool GURL::SchemeIsWSOrWSS() const {
  return SchemeIs(url::kWsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::SchemeIsFile() const {
  return SchemeIs(url::kFileScheme);
}

std::string GURL::HostNoBrackets() const {
  return std::string(HostNoBracketsPiece());
}

std::string_view GURL::HostNoBracketsPiece() const {
  std::string_view host = host_piece();
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

bool GURL::HostIsIPAddress() const {
  if (!is_valid_ || !has_host()) {
    return false;
  }
  std::string canonical;
  url::CanonHostInfo info;
  // The host is canonicalised again only to learn its kind; the text written to canonical is
  // discarded.
  return url::CanonicalizeHost(host_piece(), &canonical, &info) &&
         info.IsIPAddress();
}

int GURL::IntPort() const {
  if (!parsed_.port.is_nonempty()) {
    return url::PORT_UNSPECIFIED;
  }
  int value = 0;
  for (char c : ComponentView(parsed_.port)) {
    // Checking value before multiplying keeps it from overflowing: it is at most 65535 here, so
    // the next result is at most 655359. The last digit can still exceed the range, hence the
    // check after the loop.
    if (!base::IsAsciiDigit(c) || value > 65535) {
      return url::PORT_INVALID;
    }
    value = value * 10 + (c - '0');
  }
  return value > 65535 ? url::PORT_INVALID : value;
}

int GURL::EffectiveIntPort() const {
  int port = IntPort();
  if (port == url::PORT_UNSPECIFIED && IsStandard()) {
    return url::DefaultPortForScheme(scheme_piece());
  }
  return port;
}

GURL GURL::GetWithEmptyPath() const {
  if (!is_valid_ || !IsStandard()) {
    return GURL();
  }
  return GURL(spec_.substr(0, parsed_.path.begin) + "/");
}

GURL GURL::Resolve(std::string_view relative) const {
  if (!is_valid_) {
    return GURL();
  }
  std::string_view rel = TrimControlsAndSpaces(relative);
  if (HasScheme(rel)) {
    return GURL(rel);
  }
  const size_t without_ref = parsed_.ref.is_valid()
                                 ? static_cast<size_t>(parsed_.ref.begin - 1)
                                 : spec_.size();
  if (rel.empty()) {
    return GURL(std::string_view(spec_).substr(0, without_ref));
  }
  // Handled before the IsStandard check because a ref can be added to a path URL: "data:,x" with
  // "#y" gives "data:,x#y".
  if (rel.front() == '#') {
    return GURL(spec_.substr(0, without_ref) + std::string(rel));
  }
  if (!IsStandard()) {
    return GURL();
  }
  const std::string authority = spec_.substr(0, parsed_.path.begin);
  // Has to come before the single-slash case, or "//other.com/p" would become a path on the
  // current host.
  if (rel.size() >= 2 && IsSlash(rel[0]) && IsSlash(rel[1])) {
    return GURL(scheme() + ":" + std::string(rel));
  }
  if (IsSlash(rel.front())) {
    return GURL(authority + std::string(rel));
  }
  if (rel.front() == '?') {
    return GURL(authority + path() + std::string(rel));
  }
  std::string directory = path();
  // Keeps everything through the last slash: "/a/b/c" becomes "/a/b/". Appending "../d" gives
  // "/a/b/../d", which parsing reduces to "/a/d".
  directory.erase(directory.rfind('/') + 1);
  return GURL(authority + directory + std::string(rel));
}

GURL GURL::ReplaceComponents(const Replacements& replacements) const {
  if (!is_valid_) {
    return GURL();
  }
  std::string text = spec_.substr(0, parsed_.path.begin);
  if (replacements.path_) {
    std::string path = EscapeReplacement(*replacements.path_, "?#");
    // Without this slash a path such as "new" would run into the host or port when the text is
    // parsed again.
    if (IsStandard() && (path.empty() || path.front() != '/')) {
      text.push_back('/');
    }
    text.append(path);
  } else {
    text.append(path_piece());
  }
  // An empty replacement still counts as set and leaves a bare "?", unlike ClearQuery.
  if (replacements.query_) {
    text.append("?").append(EscapeReplacement(*replacements.query_, "#"));
  } else if (has_query() && !replacements.clear_query_) {
    text.append("?").append(query_piece());
  }
  if (replacements.ref_) {
    // The ref runs to the end of the text, so no delimiter can cut it short and only controls and
    // spaces need escaping.
    text.append("#").append(EscapeReplacement(*replacements.ref_, ""));
  } else if (has_ref() && !replacements.clear_ref_) {
    text.append("#").append(ref_piece());
  }
  return GURL(text);
}

std::string GURL::ComponentString(const url::Component& c) const {
  return std::string(ComponentView(c));
}

std::string_view GURL::ComponentView(const url::Component& c) const {
  // Covers absent as well as empty parts; a negative length passed to substr would turn into a
  // huge count.
  if (c.len <= 0) {
    return std::string_view();
  }
  return std::string_view(spec_).substr(c.begin, c.len);
}

std::ostream& operator<<(std::ostream& out, const GURL& url) {
  return out << url.possibly_invalid_spec();
}
