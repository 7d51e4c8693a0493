// Arbitrary bytes through base::JSONReader. Whatever is accepted must write
// back as JSON that reads to the same value, and whatever is refused must say
// where.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json/json_reader.h"
#include "base/json/json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(input);
  if (!result.has_value()) {
    if (result.error().line < 1 || result.error().column < 1 ||
        result.error().message.empty()) {
      std::abort();
    }
    return 0;
  }
  std::optional<std::string> written = base::WriteJson(*result);
  if (!written) {
    std::abort();  // Everything the reader accepts must be writable.
  }
  std::optional<base::Value> again = base::JSONReader::Read(*written);
  if (!again || *again != *result) {
    std::abort();
  }
  return 0;
}
