// Mirrors the platform's url/third_party/mozilla/url_parse.h in the part that
// callers of GURL see: a Component (offset and length of one part of a
// spec), the Parsed set of components of one URL, and the port sentinels.
// Leaves out the parsing functions themselves (GURL canonicalises through
// url/url_canon.h) and the inner URL of filesystem: URLs.
#ifndef URL_THIRD_PARTY_MOZILLA_URL_PARSE_H_
#define URL_THIRD_PARTY_MOZILLA_URL_PARSE_H_

namespace url {

// One part of a URL spec. A length of -1 means the part is absent, which is
// not the same as present and empty ("http://h/?" has an empty query).
struct Component {
  constexpr Component() = default;
  constexpr Component(int b, int l) : begin(b), len(l) {}

  constexpr int end() const { return begin + len; }
  constexpr bool is_valid() const { return len >= 0; }
  constexpr bool is_nonempty() const { return len > 0; }
  constexpr bool is_empty() const { return len <= 0; }
  constexpr void reset() {
    begin = 0;
    len = -1;
  }
  constexpr bool operator==(const Component&) const = default;

  int begin = 0;
  int len = -1;
};

// Creates a component from a begin and an end offset.
constexpr Component MakeRange(int begin, int end) {
  return Component(begin, end - begin);
}

// The components of one canonical spec. Separators are not part of any
// component: the scheme excludes its ':', the query its '?', the ref its '#'.
struct Parsed {
  Component scheme;
  Component username;
  Component password;
  Component host;
  Component port;
  Component path;
  Component query;
  Component ref;
};

// IntPort() of a URL without a port, and of a port that does not parse.
enum SpecialPort { PORT_UNSPECIFIED = -1, PORT_INVALID = -2 };

}  // namespace url

#endif  // URL_THIRD_PARTY_MOZILLA_URL_PARSE_H_
