#include "zelk/devtools_password.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <span>

#include "base/check.h"
#include "zelk/buildflags/devtools_password_base.h"

namespace zelk {
namespace {

constexpr int64_t kMicrosecondsPerDay = 86'400'000'000;
constexpr size_t kBaseLength = 39;

constexpr DevToolsPasswordBase kBuildBase = {kDevToolsPasswordBasePieces,
                                             kDevToolsPasswordBaseMask};

std::atomic<const DevToolsPasswordBase*> g_base_for_testing{nullptr};

using Digest = std::array<uint8_t, SHA256_DIGEST_LENGTH>;

// The digest of the base and `time`'s day number into `digest`. The base is
// assembled on the stack and erased once digested, so the text in the clear
// lives only for the length of one digest.
void ComputeDigest(base::Time time, Digest& digest) {
  const DevToolsPasswordBase* base = g_base_for_testing.load();
  const DevToolsPasswordBase& stored = base ? *base : kBuildBase;
  // The base, then the day number (at most 20 characters).
  uint8_t input[kBaseLength + 20];
  static_assert(sizeof(stored.pieces) == kBaseLength);
  const uint8_t mask = stored.mask;
  memcpy(input, stored.pieces.data(), kBaseLength);
  for (uint8_t& byte : std::span(input, kBaseLength)) {
    byte ^= mask;
  }
  char* const day_begin = reinterpret_cast<char*>(input) + kBaseLength;
  const std::to_chars_result day =
      std::to_chars(day_begin, reinterpret_cast<char*>(input) + sizeof(input),
                    internal::devtools_password_day_number(time));
  SHA256(input, kBaseLength + static_cast<size_t>(day.ptr - day_begin),
         digest.data());
  OPENSSL_cleanse(input, sizeof(input));
}

// The value of each lowercase hexadecimal digit; -1 for every other byte.
constexpr std::array<int8_t, 256> kHexValues = [] {
  std::array<int8_t, 256> values;
  values.fill(-1);
  for (int digit = 0; digit < 10; ++digit) {
    values['0' + digit] = static_cast<int8_t>(digit);
  }
  for (int digit = 0; digit < 6; ++digit) {
    values['a' + digit] = static_cast<int8_t>(10 + digit);
  }
  return values;
}();

int LowercaseHexValue(char c) {
  return kHexValues[static_cast<uint8_t>(c)];
}

// The 32 bytes that `typed` spells in lowercase hexadecimal digits, or false
// when it is not such a text: then it equals no password. Only the typed text
// decides this, never the password.
bool DecodeTyped(std::string_view typed, Digest& bytes) {
  if (typed.size() != 2 * bytes.size()) {
    return false;
  }
  int invalid = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int high = LowercaseHexValue(typed[2 * i]);
    const int low = LowercaseHexValue(typed[2 * i + 1]);
    invalid |= high | low;
    bytes[i] = static_cast<uint8_t>((high << 4) | (low & 0x0f));
  }
  return invalid >= 0;
}

}  // namespace

namespace internal {

int64_t devtools_password_day_number(base::Time time) {
  return (time - base::Time::UnixEpoch()).InMicroseconds() /
         kMicrosecondsPerDay;
}

}  // namespace internal

std::string compute_devtools_password(base::Time time) {
  Digest digest;
  ComputeDigest(time, digest);
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string password(2 * digest.size(), '\0');
  for (size_t i = 0; i < digest.size(); ++i) {
    password[2 * i] = kHexDigits[digest[i] >> 4];
    password[2 * i + 1] = kHexDigits[digest[i] & 0x0f];
  }
  OPENSSL_cleanse(digest.data(), digest.size());
  return password;
}

bool validate_devtools_password(std::string_view typed) {
  // Comparing the digits the user typed, decoded, with the digest is the same
  // as comparing the texts: the password is the digest in lowercase digits.
  Digest typed_bytes;
  if (!DecodeTyped(typed, typed_bytes)) {
    return false;
  }
  Digest expected;
  ComputeDigest(base::Time::Now(), expected);
  bool valid =
      CRYPTO_memcmp(typed_bytes.data(), expected.data(), expected.size()) == 0;
  if (!valid) {
    ComputeDigest(base::Time::Now() - base::Microseconds(kMicrosecondsPerDay),
                  expected);
    valid = CRYPTO_memcmp(typed_bytes.data(), expected.data(),
                          expected.size()) == 0;
  }
  OPENSSL_cleanse(expected.data(), expected.size());
  return valid;
}

ScopedDevToolsPasswordBaseForTesting::ScopedDevToolsPasswordBaseForTesting(
    const DevToolsPasswordBase& base) {
  const DevToolsPasswordBase* expected = nullptr;
  CHECK(g_base_for_testing.compare_exchange_strong(expected, &base))
      << "One ScopedDevToolsPasswordBaseForTesting at a time";
}

ScopedDevToolsPasswordBaseForTesting::~ScopedDevToolsPasswordBaseForTesting() {
  g_base_for_testing.store(nullptr);
}

}  // namespace zelk
