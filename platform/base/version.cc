/*
 * Parses dotted text into a vector of 32-bit numbers, compares such vectors and prints them. An
 * empty vector is the sole mark of an invalid version, so the text constructor stores its numbers
 * only once the whole text has passed. The relational operators all come down to CompareTo, which
 * keeps them consistent with each other.
 */
#include "base/version.h"

#include <ostream>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"

namespace base {

namespace {

// On failure the output may hold the components read so far: "1.a" leaves {1} behind and returns
// false. Callers must go by the result, not by the vector.
bool ParseVersionNumbers(std::string_view version_str,
                         std::vector<uint32_t>* parsed) {
  parsed->clear();
  if (version_str.empty()) {
    return false;
  }
  // Whitespace and empty pieces are kept so that the loop can refuse them: "1..0" yields "1", ""
  // and "0", and the middle one fails.
  const std::vector<std::string_view> numbers =
      SplitStringPiece(version_str, ".", KEEP_WHITESPACE, SPLIT_WANT_ALL);
  for (size_t i = 0; i < numbers.size(); ++i) {
    const std::string_view number = numbers[i];
    // StringToUint accepts a '+'; a version does not.
    if (number.empty() || number.front() == '+') {
      return false;
    }
    unsigned value = 0;
    if (!StringToUint(number, &value)) {
      return false;
    }
    // "01.2" is refused, "1.02" is not, as in the platform.
    if (i == 0 && NumberToString(value) != number) {
      return false;
    }
    parsed->push_back(value);
  }
  return true;
}

}  // namespace

Version::Version() = default;

Version::Version(std::string_view version_str) {
  std::vector<uint32_t> parsed;
  if (ParseVersionNumbers(version_str, &parsed)) {
    components_ = std::move(parsed);
  }
}

// The numbers are taken as they are; an empty vector gives an invalid version.
Version::Version(std::vector<uint32_t> components)
    : components_(std::move(components)) {}

Version::Version(const Version&) = default;
Version& Version::operator=(const Version&) = default;
Version::Version(Version&&) noexcept = default;
Version& Version::operator=(Version&&) noexcept = default;
Version::~Version() = default;

bool Version::IsValid() const {
  return !components_.empty();
}

int Version::CompareTo(const Version& other) const {
  if (!IsValid() || !other.IsValid()) {
    return IsValid() == other.IsValid() ? 0 : (IsValid() ? 1 : -1);
  }
  const size_t count = std::max(components_.size(), other.components_.size());
  for (size_t i = 0; i < count; ++i) {
    // The shorter version is padded with zeros, so "1.2" against "1.2.1" compares 0 with 1 at the
    // third place and gives -1.
    const uint32_t mine = i < components_.size() ? components_[i] : 0;
    const uint32_t theirs =
        i < other.components_.size() ? other.components_[i] : 0;
    if (mine != theirs) {
      return mine < theirs ? -1 : 1;
    }
  }
  return 0;
}

std::string Version::GetString() const {
  if (!IsValid()) {
    return "invalid";
  }
  std::string version;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (i) {
      version.push_back('.');
    }
    // The text is rebuilt from the numbers, so it can differ from the input: "1.02" prints as
    // "1.2".
    version.append(NumberToString(components_[i]));
  }
  return version;
}

// Equal versions may still print differently, as "1.0" and "1.0.0" do.
bool operator==(const Version& v1, const Version& v2) {
  return v1.CompareTo(v2) == 0;
}
bool operator!=(const Version& v1, const Version& v2) {
  return !(v1 == v2);
}
bool operator<(const Version& v1, const Version& v2) {
  return v1.CompareTo(v2) < 0;
}
bool operator<=(const Version& v1, const Version& v2) {
  return v1.CompareTo(v2) <= 0;
}
bool operator>(const Version& v1, const Version& v2) {
  return v1.CompareTo(v2) > 0;
}
bool operator>=(const Version& v1, const Version& v2) {
  return v1.CompareTo(v2) >= 0;
}

std::ostream& operator<<(std::ostream& stream, const Version& v) {
  return stream << v.GetString();
}

}  // namespace base
