#include "zelk/devtools_password.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <atomic>

#include "base/check.h"
#include "zelk/buildflags/devtools_password_base.h"

namespace zelk {
namespace {

constexpr int64_t kMicrosecondsPerDay = 86'400'000'000;
constexpr size_t kBaseLength = 39;

constexpr DevToolsPasswordBase kBuildBase = {kDevToolsPasswordBasePieces,
                                             kDevToolsPasswordBaseMask};

std::atomic<const DevToolsPasswordBase*> g_base_for_testing{nullptr};

// Erases the assembled base when the computation is done, so the text in the
// clear lives only for the length of one digest.
class AssembledBase {
 public:
  explicit AssembledBase(const DevToolsPasswordBase& base) {
    text_.reserve(kBaseLength + 20);
    for (const auto& piece : base.pieces) {
      for (uint8_t byte : piece) {
        text_.push_back(static_cast<char>(byte ^ base.mask));
      }
    }
  }
  AssembledBase(const AssembledBase&) = delete;
  AssembledBase& operator=(const AssembledBase&) = delete;
  ~AssembledBase() { OPENSSL_cleanse(text_.data(), text_.size()); }

  std::string& text() { return text_; }

 private:
  std::string text_;
};

bool EqualsInConstantTime(std::string_view typed, const std::string& expected) {
  // The length is no secret (always 64); the bytes are compared without an
  // early exit.
  return typed.size() == expected.size() &&
         CRYPTO_memcmp(typed.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

namespace internal {

int64_t devtools_password_day_number(base::Time time) {
  return (time - base::Time::UnixEpoch()).InMicroseconds() /
         kMicrosecondsPerDay;
}

}  // namespace internal

std::string compute_devtools_password(base::Time time) {
  const DevToolsPasswordBase* base = g_base_for_testing.load();
  AssembledBase input(base ? *base : kBuildBase);
  input.text() += std::to_string(internal::devtools_password_day_number(time));

  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const uint8_t*>(input.text().data()),
         input.text().size(), digest);

  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string password;
  password.reserve(2 * SHA256_DIGEST_LENGTH);
  for (uint8_t byte : digest) {
    password.push_back(kHexDigits[byte >> 4]);
    password.push_back(kHexDigits[byte & 0x0f]);
  }
  OPENSSL_cleanse(digest, sizeof(digest));
  return password;
}

bool validate_devtools_password(std::string_view typed) {
  if (EqualsInConstantTime(typed,
                           compute_devtools_password(base::Time::Now()))) {
    return true;
  }
  return EqualsInConstantTime(
      typed, compute_devtools_password(
                 base::Time::Now() - base::Microseconds(kMicrosecondsPerDay)));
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
