/*
 * Keeps a parsed manifest and classifies it once, at construction, as a theme, app or extension.
 */
#include "extensions/common/manifest.h"

#include <utility>

namespace extensions {

// The type is read from the member `value_`, as the parameter has been moved from; `value_` must
// stay declared before `type_`.
Manifest::Manifest(mojom::ManifestLocation location,
                   base::Value::Dict value,
                   ExtensionId extension_id)
    : extension_id_(std::move(extension_id)),
      location_(location),
      value_(std::move(value)),
      type_(GetTypeFromManifestValue(value_)) {}

Manifest::~Manifest() = default;

// static
Manifest::Type Manifest::GetTypeFromManifestValue(
    const base::Value::Dict& value) {
  // Presence alone counts, and "theme" wins over "app".
  if (value.contains("theme")) {
    return TYPE_THEME;
  }
  if (const base::Value::Dict* app = value.FindDict("app")) {
    return app->contains("background") ? TYPE_PLATFORM_APP : TYPE_HOSTED_APP;
  }
  return TYPE_EXTENSION;
}

const base::Value* Manifest::FindPath(std::string_view path) const {
  return value_.FindByDottedPath(path);
}

}  // namespace extensions
