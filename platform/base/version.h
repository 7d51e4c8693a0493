// Mirrors the platform's base::Version: a dotted list of non-negative numbers
// ("148.0.7778.0"). Text that is not such a list (empty, a missing or signed
// component, other characters, a leading zero in the first component, a number
// beyond 32 bits) gives an invalid version. Components compare numerically, and
// missing trailing components count as zero ("1.0" equals "1.0.0"). Unlike the
// platform, where comparing an invalid version is a programming error, an
// invalid version here orders before every valid one and equals another invalid
// one, so bad input cannot crash. Leaves out the wildcard comparisons.
#ifndef BASE_VERSION_H_
#define BASE_VERSION_H_

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class Version {
 public:
  // An invalid version.
  Version();
  explicit Version(std::string_view version_str);
  explicit Version(std::vector<uint32_t> components);
  Version(const Version&);
  Version& operator=(const Version&);
  Version(Version&&) noexcept;
  Version& operator=(Version&&) noexcept;
  ~Version();

  bool IsValid() const;

  // -1, 0 or 1 as this version is lower than, equal to or higher than `other`.
  int CompareTo(const Version& other) const;

  // The dotted text, or "invalid".
  std::string GetString() const;

  const std::vector<uint32_t>& components() const { return components_; }

 private:
  std::vector<uint32_t> components_;
};

bool operator==(const Version& v1, const Version& v2);
bool operator!=(const Version& v1, const Version& v2);
bool operator<(const Version& v1, const Version& v2);
bool operator<=(const Version& v1, const Version& v2);
bool operator>(const Version& v1, const Version& v2);
bool operator>=(const Version& v1, const Version& v2);
std::ostream& operator<<(std::ostream& stream, const Version& v);

}  // namespace base

#endif  // BASE_VERSION_H_
