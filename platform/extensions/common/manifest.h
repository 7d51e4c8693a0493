// Mirrors the platform's extensions::Manifest: an extension's parsed manifest
// with its location and the kind of extension it describes. Left out: manifest
// features and their availability checks, install warnings and localisation.
#ifndef EXTENSIONS_COMMON_MANIFEST_H_
#define EXTENSIONS_COMMON_MANIFEST_H_

#include <string_view>

#include "base/values.h"
#include "extensions/common/extension_id.h"
#include "extensions/common/mojom/manifest.mojom-shared.h"

namespace extensions {

class Manifest {
 public:
  enum Type {
    TYPE_UNKNOWN = 0,
    TYPE_EXTENSION,
    TYPE_THEME,
    TYPE_HOSTED_APP,
    TYPE_PLATFORM_APP,
  };

  Manifest(mojom::ManifestLocation location,
           base::Value::Dict value,
           ExtensionId extension_id);
  Manifest(const Manifest&) = delete;
  Manifest& operator=(const Manifest&) = delete;
  ~Manifest();

  // A manifest with "theme" describes a theme; one with "app" an app, a
  // platform app when the app has a background, a hosted app otherwise;
  // anything else an extension.
  static Type GetTypeFromManifestValue(const base::Value::Dict& value);

  const ExtensionId& extension_id() const { return extension_id_; }
  mojom::ManifestLocation location() const { return location_; }
  Type type() const { return type_; }
  const base::Value::Dict& available_values() const { return value_; }

  // The value at a dotted path ("background.service_worker"), or null.
  const base::Value* FindPath(std::string_view path) const;

 private:
  const ExtensionId extension_id_;
  const mojom::ManifestLocation location_;
  const base::Value::Dict value_;
  const Type type_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_MANIFEST_H_
