/*
 * Rewrites URL text into one canonical spec and records where each component lies in it.
 * Canonicalize cleans the input, finds the scheme and looks it up in kStandardSchemes: a listed
 * scheme goes through the authority, host, port and path steps, any other keeps its rest as an
 * opaque path. Text is appended to one output string from left to right, and component offsets are
 * taken from its size before and after a write, so the order of the steps is the order of the
 * spec. The same table answers IsStandard and DefaultPortForScheme.
 */
#include "url/url_util.h"

#include <vector>

#include "base/strings/string_util.h"
#include "url/url_canon.h"

namespace url {

namespace {

struct StandardScheme {
  std::string_view scheme;
  int default_port;
  SchemeType type;
};

constexpr StandardScheme kStandardSchemes[] = {
    {"http", 80, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
    {"https", 443, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
    {"ws", 80, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
    {"wss", 443, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
    {"ftp", 21, SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION},
    {"file", PORT_UNSPECIFIED, SCHEME_WITH_HOST},
    {"chrome", PORT_UNSPECIFIED, SCHEME_WITH_HOST},
    {"chrome-extension", PORT_UNSPECIFIED, SCHEME_WITH_HOST},
    {"devtools", PORT_UNSPECIFIED, SCHEME_WITH_HOST},
};

// Matches case-sensitively against lower-case names, so the scheme must already be lower-cased;
// "HTTP" would not be found.
const StandardScheme* FindStandardScheme(std::string_view scheme) {
  for (const StandardScheme& entry : kStandardSchemes) {
    if (entry.scheme == scheme) {
      return &entry;
    }
  }
  return nullptr;
}

// Which characters a part of the URL writes as a percent escape; the rest
// are copied. Every set escapes the C0 controls and bytes from DEL upwards
// (so non-ASCII text is escaped as its UTF-8 bytes).
enum class EscapeSet { kUserInfo, kPath, kOpaquePath, kQuery, kRef };

// '%' is in no set, so an escape already in the input, such as "%20", is copied and does not
// become "%2520".
bool NeedsEscape(unsigned char c, EscapeSet set) {
  if (c < 0x20 || c >= 0x7f) {
    return true;
  }
  if (set == EscapeSet::kOpaquePath) {
    return false;
  }
  switch (c) {
    case ' ':
    case '"':
    case '<':
    case '>':
      return true;
    case '`':
      return set != EscapeSet::kQuery;
    case '{':
    case '}':
      return set == EscapeSet::kPath || set == EscapeSet::kUserInfo;
    case '/':
    case ':':
    case ';':
    case '=':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return set == EscapeSet::kUserInfo;
    default:
      return false;
  }
}

void AppendEscaped(std::string_view text, EscapeSet set, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    // Without the cast a signed char above 0x7f would give a negative index into kHex. The UTF-8
    // bytes C3 A9, for example, come out as "%C3%A9".
    unsigned char c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c, set)) {
      out->push_back('%');
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 0xf]);
    } else {
      out->push_back(ch);
    }
  }
}

// Removes the leading and trailing C0 controls and spaces, and every tab and
// line break inside, as the platform does before parsing typed or pasted
// text.
std::string CleanInput(std::string_view spec) {
  size_t begin = 0;
  size_t end = spec.size();
  // The unsigned cast keeps bytes from 0x80 up from counting as negative and being trimmed as
  // controls. Spaces inside the text stay, for the later steps to judge by component.
  while (begin < end && static_cast<unsigned char>(spec[begin]) <= 0x20) {
    ++begin;
  }
  while (end > begin && static_cast<unsigned char>(spec[end - 1]) <= 0x20) {
    --end;
  }
  std::string cleaned;
  cleaned.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    char c = spec[i];
    if (c != '\t' && c != '\n' && c != '\r') {
      cleaned.push_back(c);
    }
  }
  return cleaned;
}

bool IsSchemeChar(char c) {
  return base::IsAsciiAlpha(c) || base::IsAsciiDigit(c) || c == '+' ||
         c == '-' || c == '.';
}

bool IsSlash(char c) {
  return c == '/' || c == '\\';
}

// The range covers the escaped text in the output, not the input: "a b" in a path gives a length
// of 5, for "a%20b".
Component AppendComponent(std::string_view text,
                          EscapeSet set,
                          std::string* out) {
  int begin = static_cast<int>(out->size());
  AppendEscaped(text, set, out);
  return MakeRange(begin, static_cast<int>(out->size()));
}

// Splits "path?query#ref" and writes the query and ref, each with its
// separator. Returns the path text.
std::string_view SplitPathQueryRef(std::string_view rest,
                                   std::string_view* query,
                                   bool* has_query,
                                   std::string_view* ref,
                                   bool* has_ref) {
  // The '#' is looked for first, so a '?' behind it belongs to the ref: "/p#a?b" has the ref "a?b"
  // and no query.
  size_t hash = rest.find('#');
  *has_ref = hash != std::string_view::npos;
  if (*has_ref) {
    *ref = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  size_t question = rest.find('?');
  *has_query = question != std::string_view::npos;
  if (*has_query) {
    *query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  return rest;
}

void AppendQueryAndRef(std::string_view query,
                       bool has_query,
                       std::string_view ref,
                       bool has_ref,
                       std::string* out,
                       Parsed* parsed) {
  if (has_query) {
    out->push_back('?');
    parsed->query = AppendComponent(query, EscapeSet::kQuery, out);
  }
  if (has_ref) {
    out->push_back('#');
    parsed->ref = AppendComponent(ref, EscapeSet::kRef, out);
  }
}

bool IsDotSegment(std::string_view segment) {
  return segment == "." || base::EqualsCaseInsensitiveASCII(segment, "%2e");
}

bool IsDoubleDotSegment(std::string_view segment) {
  // The four spellings are 2, 4 or 6 characters long, so longer segments skip the lower-cased
  // copy.
  if (segment.size() < 2 || segment.size() > 6) {
    return false;
  }
  std::string lower = base::ToLowerASCII(segment);
  return lower == ".." || lower == ".%2e" || lower == "%2e." ||
         lower == "%2e%2e";
}

// Writes a hierarchical path: separators unified to '/', "." and ".."
// segments resolved (never above the root), unsafe characters escaped; an
// empty path becomes "/".
void AppendStandardPath(std::string_view path, std::string* out) {
  // Each segment is written with its own '/' in front, so the leading one goes; kept, "/a" would
  // split into "" and "a" and come out as "//a".
  if (!path.empty() && IsSlash(path.front())) {
    path.remove_prefix(1);
  }
  std::vector<std::string> segments;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < path.size() && !IsSlash(path[end])) {
      ++end;
    }
    std::string_view segment = path.substr(start, end - start);
    bool is_last = end >= path.size();
    if (IsDotSegment(segment)) {
      // A final "." or ".." names a directory, so an empty segment is added for the closing slash:
      // "/a/." becomes "/a/", and "/a/b/.." becomes "/a/".
      if (is_last) {
        segments.emplace_back();
      }
    } else if (IsDoubleDotSegment(segment)) {
      if (!segments.empty()) {
        segments.pop_back();
      }
      if (is_last) {
        segments.emplace_back();
      }
    } else {
      std::string escaped;
      AppendEscaped(segment, EscapeSet::kPath, &escaped);
      segments.push_back(std::move(escaped));
    }
    if (is_last) {
      break;
    }
    start = end + 1;
  }
  for (const std::string& segment : segments) {
    out->push_back('/');
    out->append(segment);
  }
  if (segments.empty()) {
    out->push_back('/');
  }
}

// Writes ":port" unless the port is empty or the scheme's default. Returns
// false for a port that is not a number from 0 to 65535.
bool AppendPort(std::string_view port,
                int default_port,
                std::string* out,
                Parsed* parsed) {
  if (port.empty()) {
    return true;
  }
  int value = 0;
  for (char c : port) {
    if (!base::IsAsciiDigit(c)) {
      out->push_back(':');
      AppendEscaped(port, EscapeSet::kUserInfo, out);
      return false;
    }
    value = value * 10 + (c - '0');
    // Checked after each digit, so value never passes 65535 * 10 + 9 = 655359 and int cannot
    // overflow, however long the text is.
    if (value > 65535) {
      out->push_back(':');
      out->append(port);
      return false;
    }
  }
  if (value == default_port) {
    return true;
  }
  out->push_back(':');
  parsed->port = AppendComponent(std::to_string(value), EscapeSet::kPath, out);
  return true;
}

bool CanonicalizeStandard(std::string_view scheme,
                          const StandardScheme& info,
                          std::string_view rest,
                          std::string* out,
                          Parsed* parsed) {
  const bool is_file = scheme == "file";
  size_t slashes = 0;
  while (slashes < rest.size() && IsSlash(rest[slashes])) {
    ++slashes;
  }

  std::string_view authority;
  std::string_view after_authority;
  if (is_file && slashes != 2) {
    // "file:/p", "file:p" and "file:///p" have no host.
    after_authority = slashes >= 3 ? rest.substr(2) : rest;
  } else {
    // Other standard schemes skip any run of slashes before the authority,
    // so "http:example.com" and "http:///example.com" name the same host.
    size_t end = slashes;
    while (end < rest.size() && !IsSlash(rest[end]) && rest[end] != '?' &&
           rest[end] != '#') {
      ++end;
    }
    authority = rest.substr(slashes, end - slashes);
    after_authority = rest.substr(end);
  }

  // A failed step only clears this flag. The remaining parts are still written, so an invalid URL
  // also gets its path, query and ref.
  bool success = true;
  out->append("//");

  std::string_view host_and_port = authority;
  size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    host_and_port = authority.substr(at + 1);
    if (info.type == SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION) {
      std::string_view user_info = authority.substr(0, at);
      size_t colon = user_info.find(':');
      std::string_view username = user_info.substr(0, colon);
      std::string_view password = colon == std::string_view::npos
                                      ? std::string_view()
                                      : user_info.substr(colon + 1);
      if (!username.empty() || !password.empty()) {
        parsed->username = AppendComponent(username, EscapeSet::kUserInfo, out);
        if (!password.empty()) {
          out->push_back(':');
          parsed->password =
              AppendComponent(password, EscapeSet::kUserInfo, out);
        }
        out->push_back('@');
      }
    }
  }

  std::string_view host = host_and_port;
  std::string_view port;
  bool has_port = false;
  if (!host_and_port.empty() && host_and_port.front() == '[') {
    // An IPv6 address has colons of its own, so the port is looked for only after the ']':
    // "[::1]:8080" gives "[::1]" and "8080". Without a ']' the whole text stays the host, and
    // CanonicalizeHost rejects it.
    size_t close = host_and_port.find(']');
    if (close != std::string_view::npos) {
      host = host_and_port.substr(0, close + 1);
      std::string_view tail = host_and_port.substr(close + 1);
      if (!tail.empty()) {
        if (tail.front() == ':') {
          has_port = true;
          port = tail.substr(1);
        } else {
          success = false;
        }
      }
    }
  } else {
    // With several colons only the last one splits; the others stay in the host, as in "a:b:80",
    // and CanonicalizeHost then rejects it.
    size_t colon = host_and_port.rfind(':');
    if (colon != std::string_view::npos) {
      host = host_and_port.substr(0, colon);
      port = host_and_port.substr(colon + 1);
      has_port = true;
    }
  }

  int host_begin = static_cast<int>(out->size());
  CanonHostInfo host_info;
  // On failure CanonicalizeHost has appended nothing, so the host is not written twice.
  if (!CanonicalizeHost(host, out, &host_info)) {
    success = false;
    // Keep the text readable in the possibly-invalid spec.
    AppendEscaped(host, EscapeSet::kUserInfo, out);
  }
  parsed->host = MakeRange(host_begin, static_cast<int>(out->size()));
  if (parsed->host.is_empty() && !is_file) {
    success = false;
  }

  if (has_port && info.type == SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION) {
    success &= AppendPort(port, info.default_port, out, parsed);
  }

  std::string_view query;
  std::string_view ref;
  bool has_query = false;
  bool has_ref = false;
  std::string_view path =
      SplitPathQueryRef(after_authority, &query, &has_query, &ref, &has_ref);
  int path_begin = static_cast<int>(out->size());
  AppendStandardPath(path, out);
  parsed->path = MakeRange(path_begin, static_cast<int>(out->size()));
  AppendQueryAndRef(query, has_query, ref, has_ref, out, parsed);
  return success;
}

// "data:", "about:", "javascript:" and every other non-standard scheme: the
// rest is an opaque path, kept as typed apart from control and non-ASCII
// bytes, followed by an optional query and ref.
bool CanonicalizePathURL(std::string_view rest,
                         std::string* out,
                         Parsed* parsed) {
  std::string_view query;
  std::string_view ref;
  bool has_query = false;
  bool has_ref = false;
  std::string_view path =
      SplitPathQueryRef(rest, &query, &has_query, &ref, &has_ref);
  parsed->path = AppendComponent(path, EscapeSet::kOpaquePath, out);
  AppendQueryAndRef(query, has_query, ref, has_ref, out, parsed);
  return true;
}

}  // namespace

bool IsStandard(std::string_view scheme, SchemeType* type) {
  const StandardScheme* entry = FindStandardScheme(scheme);
  if (type) {
    *type = entry ? entry->type : SCHEME_WITHOUT_AUTHORITY;
  }
  return entry != nullptr;
}

int DefaultPortForScheme(std::string_view scheme) {
  // Unknown schemes and listed ones without a port both give PORT_UNSPECIFIED, so only IsStandard
  // tells them apart.
  const StandardScheme* entry = FindStandardScheme(scheme);
  return entry ? entry->default_port : PORT_UNSPECIFIED;
}

bool Canonicalize(std::string_view spec,
                  std::string* output,
                  Parsed* output_parsed) {
  *output_parsed = Parsed();
  output->clear();
  std::string input = CleanInput(spec);

  size_t colon = input.find(':');
  // Only the syntax of the text before the first colon counts: "example.com:80" passes with the
  // scheme "example.com" and becomes an opaque-path URL, while "/a:b" fails.
  bool has_scheme =
      colon != std::string::npos && colon > 0 && base::IsAsciiAlpha(input[0]);
  for (size_t i = 1; has_scheme && i < colon; ++i) {
    has_scheme = IsSchemeChar(input[i]);
  }
  if (!has_scheme) {
    // Without a scheme there is nothing to resolve against: the text stays
    // as given, and the URL is invalid.
    *output = std::move(input);
    return false;
  }

  std::string scheme =
      base::ToLowerASCII(std::string_view(input).substr(0, colon));
  output->append(scheme);
  output_parsed->scheme = Component(0, static_cast<int>(scheme.size()));
  output->push_back(':');

  std::string_view rest = std::string_view(input).substr(colon + 1);
  const StandardScheme* standard = FindStandardScheme(scheme);
  if (!standard) {
    return CanonicalizePathURL(rest, output, output_parsed);
  }
  return CanonicalizeStandard(scheme, *standard, rest, output, output_parsed);
}

}  // namespace url
