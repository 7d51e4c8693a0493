// The daily developer-tools password: the lowercase hexadecimal SHA-256 digest
// of the product's base text followed by the number of the day (UTC). The
// passwords of today and of yesterday are accepted. Both functions only read
// the clock and compute, so any thread may call them; neither logs.
#ifndef ZELK_DEVTOOLS_PASSWORD_H_
#define ZELK_DEVTOOLS_PASSWORD_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/time/time.h"

namespace zelk {

// The command-line switch that carries a password at start-up.
inline constexpr char kDevToolsPasswordSwitch[] = "devtools-password";

// The password of the day that contains `time`: 64 lowercase hexadecimal
// digits.
std::string compute_devtools_password(base::Time time);

// Whether `typed` is exactly the password of the current day or of the day
// before (no trimming, no case folding).
bool validate_devtools_password(std::string_view typed);

// The base text as the build stores it: three pieces of 13 bytes, each byte
// combined by exclusive or with `mask`.
struct DevToolsPasswordBase {
  std::array<std::array<uint8_t, 13>, 3> pieces;
  uint8_t mask;
};

// Makes the computations use `base` (which must outlive this object) instead
// of the build's, so tests can check passwords of a known base. One at a time.
class ScopedDevToolsPasswordBaseForTesting {
 public:
  explicit ScopedDevToolsPasswordBaseForTesting(
      const DevToolsPasswordBase& base);
  ScopedDevToolsPasswordBaseForTesting(
      const ScopedDevToolsPasswordBaseForTesting&) = delete;
  ScopedDevToolsPasswordBaseForTesting& operator=(
      const ScopedDevToolsPasswordBaseForTesting&) = delete;
  ~ScopedDevToolsPasswordBaseForTesting();
};

namespace internal {

// Whole days since 1970-01-01 00:00:00 UTC (microseconds divided, remainder
// dropped).
int64_t devtools_password_day_number(base::Time time);

}  // namespace internal

}  // namespace zelk

#endif  // ZELK_DEVTOOLS_PASSWORD_H_
