// Mirrors the platform's base/base64.h: standard Base64 with padding, on
// BoringSSL. Decoding is strict, like the platform's default: the length must
// be a multiple of four, only the alphabet and up to two trailing '=' are
// accepted, and whitespace is refused. Leaves out the forgiving decoding policy
// and the URL-safe alphabet (base/base64url.h).
#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::string Base64Encode(std::span<const uint8_t> input);
std::string Base64Encode(std::string_view input);
void Base64EncodeAppend(std::span<const uint8_t> input, std::string* output);

// False for input that is not Base64; `*output` is then left as it was.
bool Base64Decode(std::string_view input, std::string* output);
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view input);

}  // namespace base

#endif  // BASE_BASE64_H_
