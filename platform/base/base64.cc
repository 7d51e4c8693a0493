/*
 * Encodes and decodes padded Base64 on BoringSSL's block functions. Both public decoders go
 * through one template, which checks the text's shape, decodes into a local container and hands
 * that over only on success, so refused input leaves the caller's output alone. The encoders all
 * end in the appending one.
 */
#include "base/base64.h"

#include <openssl/base64.h>

namespace base {

namespace {

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Checks the shape that EVP_DecodeBlock does not (it skips whitespace and
// counts padding as data) and returns the number of '=' at the end, or -1.
int ValidateAndCountPadding(std::string_view input) {
  if (input.size() % 4 != 0) {
    return -1;
  }
  int padding = 0;
  if (!input.empty() && input.back() == '=') {
    // The size is a non-zero multiple of four here, so the second-last character exists. "Zg=="
    // gives 2, "Zm8=" gives 1.
    padding = input[input.size() - 2] == '=' ? 2 : 1;
  }
  // Only the counted padding is exempt, so an earlier '=' fails: "Z===" counts 2 and is refused at
  // index 1.
  for (size_t i = 0; i < input.size() - static_cast<size_t>(padding); ++i) {
    if (!IsBase64Char(input[i])) {
      return -1;
    }
  }
  return padding;
}

template <typename Container>
bool Decode(std::string_view input, Container* output) {
  const int padding = ValidateAndCountPadding(input);
  if (padding < 0) {
    return false;
  }
  // Three bytes per four characters, padding included, because EVP_DecodeBlock writes them all
  // before the trim below.
  Container decoded(input.size() / 4 * 3, 0);
  if (input.empty()) {
    *output = std::move(decoded);
    return true;
  }
  const int length = EVP_DecodeBlock(
      reinterpret_cast<uint8_t*>(decoded.data()),
      reinterpret_cast<const uint8_t*>(input.data()), input.size());
  if (length < padding || static_cast<size_t>(length) != decoded.size()) {
    return false;
  }
  // Drops the zero bytes decoded from padding: "Zg==" yields 3 bytes, less 2, leaving "f".
  decoded.resize(static_cast<size_t>(length - padding));
  *output = std::move(decoded);
  return true;
}

}  // namespace

void Base64EncodeAppend(std::span<const uint8_t> input, std::string* output) {
  const size_t old_size = output->size();
  // Four characters for every three bytes or part of them, and the NUL that
  // EVP_EncodeBlock adds.
  const size_t encoded_size = (input.size() + 2) / 3 * 4;
  output->resize(old_size + encoded_size + 1);
  const auto written =
      EVP_EncodeBlock(reinterpret_cast<uint8_t*>(output->data() + old_size),
                      input.data(), input.size());
  // The returned length leaves out the NUL, so this cuts it off: four input bytes grow the string
  // by 9, then settle at 8.
  output->resize(old_size + static_cast<size_t>(written));
}

std::string Base64Encode(std::span<const uint8_t> input) {
  std::string output;
  Base64EncodeAppend(input, &output);
  return output;
}

std::string Base64Encode(std::string_view input) {
  return Base64Encode(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(input.data()), input.size()));
}

bool Base64Decode(std::string_view input, std::string* output) {
  return Decode(input, output);
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view input) {
  std::vector<uint8_t> output;
  if (!Decode(input, &output)) {
    return std::nullopt;
  }
  return output;
}

}  // namespace base
