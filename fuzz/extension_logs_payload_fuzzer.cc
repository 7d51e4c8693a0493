// Arbitrary bytes as the extension's log snapshot (JSON), written into a
// staging folder as the support archive writes it. Nothing may be written
// outside "extension/", every file there must carry an accepted key's name,
// and a text value must be written as its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/values.h"
#include "zelk/support_archive.h"

namespace {

bool IsAcceptedKey(const std::string& key) {
  if (key.empty() || key == "." || key == "..") {
    return false;
  }
  for (const char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '/' || c == '\\' ||
        c == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::ScopedTempDir* dir = [] {
    logging::SetMinLogLevel(logging::LOGGING_FATAL);
    auto* temp = new base::ScopedTempDir;
    if (!temp->CreateUniqueTempDir()) {
      std::abort();
    }
    return temp;
  }();
  const base::FilePath staging = dir->GetPath().Append("temp");
  base::DeletePathRecursively(staging);
  if (!base::CreateDirectory(staging)) {
    std::abort();
  }

  std::optional<base::Value> payload = base::JSONReader::Read(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!payload) {
    return 0;
  }
  zelk::write_extension_logs_payload(staging, *payload);

  const base::FilePath extension_dir = staging.Append("extension");
  base::FileEnumerator all(
      staging, /*recursive=*/true,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = all.Next(); !path.empty(); path = all.Next()) {
    if (path == extension_dir) {
      continue;
    }
    // Directly inside "extension/", and a file.
    if (path.DirName() != extension_dir || all.GetInfo().IsDirectory()) {
      std::abort();
    }
    const std::string name = path.BaseName().value();
    const base::Value* value =
        payload->is_dict() ? payload->GetDict().Find(name) : nullptr;
    if (!value || !IsAcceptedKey(name)) {
      std::abort();
    }
    std::string written;
    if (!base::ReadFileToString(path, &written)) {
      std::abort();
    }
    if (value->is_string() && written != value->GetString()) {
      std::abort();
    }
  }
  if (!payload->is_dict() && base::PathExists(extension_dir)) {
    std::abort();
  }
  return 0;
}
