/*
 * Builds an extension from a manifest dictionary, or refuses it with an error text. Create settles
 * the identifier first, wraps a copy of the dictionary in a Manifest, then has InitFromValue check
 * the fields and copy them into the new object. A caller therefore gets a fully checked extension
 * or null, never a half-filled one. Checking stops at the first failure, so the error names a
 * single problem.
 */
#include "extensions/common/extension.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "components/crx_file/id_util.h"
#include "extensions/common/manifest_constants.h"

namespace extensions {

namespace keys = manifest_keys;
namespace errors = manifest_errors;

namespace {

// One to four dot-separated decimal numbers, each at most 65535.
bool IsValidVersion(std::string_view version) {
  int components = 0;
  size_t start = 0;
  while (true) {
    size_t end = version.find('.', start);
    std::string_view part = version.substr(start, end == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : end - start);
    // An empty part covers "", "1." and "1..2". Five digits at most keep `value` within 99999, so
    // the sum below cannot overflow; zero-padded parts such as "000001" are refused as well.
    if (part.empty() || part.size() > 5) {
      return false;
    }
    unsigned value = 0;
    for (char c : part) {
      if (c < '0' || c > '9') {
        return false;
      }
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // For "1.2.3.4.5" the fifth part raises the count to 5 and the version is refused.
    if (value > 65535 || ++components > 4) {
      return false;
    }
    if (end == std::string_view::npos) {
      return true;
    }
    start = end + 1;
  }
}

// Empty text counts as blank too, so InitFromValue needs no separate check for it.
bool IsBlank(const std::string& text) {
  for (char c : text) {
    // std::isspace is undefined for negative values, which bytes of non-ASCII text can have where
    // char is signed.
    if (!std::isspace(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// static
scoped_refptr<Extension> Extension::Create(const base::FilePath& path,
                                           mojom::ManifestLocation location,
                                           const base::Value::Dict& value,
                                           int flags,
                                           std::string* error) {
  // An empty identifier stands for "none given" and sends the other overload to the manifest or
  // the path.
  return Create(path, location, value, flags, ExtensionId(), error);
}

// static
scoped_refptr<Extension> Extension::Create(const base::FilePath& path,
                                           mojom::ManifestLocation location,
                                           const base::Value::Dict& value,
                                           int flags,
                                           const ExtensionId& explicit_id,
                                           std::string* error) {
  ExtensionId id = explicit_id;
  if (id.empty()) {
    // Read only without an explicit identifier, so a malformed "id" goes unnoticed when one is
    // given. Otherwise a malformed one is an error and does not fall back to the path.
    if (const base::Value* stated = value.Find(keys::kStandInId)) {
      if (!stated->is_string() ||
          !crx_file::id_util::IdIsValid(stated->GetString())) {
        *error = errors::kInvalidId;
        return nullptr;
      }
      id = stated->GetString();
    } else {
      id = crx_file::id_util::GenerateIdForPath(path);
    }
  }

  auto manifest =
      std::make_unique<Manifest>(location, value.Clone(), std::move(id));
  scoped_refptr<Extension> extension(
      new Extension(path, std::move(manifest), flags));
  if (!extension->InitFromValue(error)) {
    return nullptr;
  }
  return extension;
}

Extension::Extension(const base::FilePath& path,
                     std::unique_ptr<Manifest> manifest,
                     int flags)
    : path_(path), manifest_(std::move(manifest)), creation_flags_(flags) {}

Extension::~Extension() = default;

bool Extension::InitFromValue(std::string* error) {
  const base::Value::Dict& value = manifest_->available_values();

  std::optional<int> manifest_version = value.FindInt(keys::kManifestVersion);
  if (!manifest_version || (*manifest_version != 2 && *manifest_version != 3)) {
    *error = errors::kInvalidManifestVersion;
    return false;
  }
  manifest_version_ = *manifest_version;

  const std::string* name = value.FindString(keys::kName);
  if (!name || IsBlank(*name)) {
    *error = errors::kInvalidName;
    return false;
  }
  name_ = *name;

  const std::string* version = value.FindString(keys::kVersion);
  if (!version || !IsValidVersion(*version)) {
    *error = errors::kInvalidVersion;
    return false;
  }
  version_ = *version;

  // Find, unlike FindString, tells an absent description, which is fine, from one of the wrong
  // type, which is refused.
  if (const base::Value* description = value.Find(keys::kDescription)) {
    if (!description->is_string()) {
      *error = errors::kInvalidDescription;
      return false;
    }
    description_ = description->GetString();
  }

  if (const base::Value::Dict* background = value.FindDict(keys::kBackground)) {
    const base::Value* script =
        background->Find(keys::kBackgroundServiceWorkerScript);
    // A background without a service worker passes; one that is named must be non-empty text.
    if (script && (!script->is_string() || script->GetString().empty())) {
      *error = errors::kInvalidBackgroundServiceWorkerScript;
      return false;
    }
  }
  return true;
}

}  // namespace extensions
