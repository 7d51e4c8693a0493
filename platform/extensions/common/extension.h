// Mirrors the platform's extensions::Extension: the immutable,
// reference-counted description of one installed extension, built from its
// manifest. Identifier: an explicit one, else (stand-in) the manifest's "id",
// else one derived from the extension's directory, as the platform does for
// extensions without a key. Checked at creation: "manifest_version" 2 or 3, a
// non-empty "name", a "version" of one to four dot-separated numbers up to
// 65535, a text "description" and "background.service_worker" when present.
// Left out: manifest handlers and permissions, localisation, install flags,
// public keys and the extension's URL.
#ifndef EXTENSIONS_COMMON_EXTENSION_H_
#define EXTENSIONS_COMMON_EXTENSION_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/ref_counted.h"
#include "base/values.h"
#include "extensions/common/extension_id.h"
#include "extensions/common/manifest.h"
#include "extensions/common/mojom/manifest.mojom-shared.h"

namespace extensions {

class Extension final : public base::RefCountedThreadSafe<Extension> {
 public:
  enum InitFromValueFlags {
    NO_FLAGS = 0,
  };

  // Null with `error` set when the manifest is not acceptable.
  static scoped_refptr<Extension> Create(const base::FilePath& path,
                                         mojom::ManifestLocation location,
                                         const base::Value::Dict& value,
                                         int flags,
                                         std::string* error);
  static scoped_refptr<Extension> Create(const base::FilePath& path,
                                         mojom::ManifestLocation location,
                                         const base::Value::Dict& value,
                                         int flags,
                                         const ExtensionId& explicit_id,
                                         std::string* error);

  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  const ExtensionId& id() const { return manifest_->extension_id(); }
  const std::string& name() const { return name_; }
  const std::string& description() const { return description_; }
  const std::string& VersionString() const { return version_; }
  int manifest_version() const { return manifest_version_; }
  const base::FilePath& path() const { return path_; }
  mojom::ManifestLocation location() const { return manifest_->location(); }
  const Manifest* manifest() const { return manifest_.get(); }
  int creation_flags() const { return creation_flags_; }

  Manifest::Type GetType() const { return manifest_->type(); }
  bool is_app() const { return is_hosted_app() || is_platform_app(); }
  bool is_hosted_app() const { return GetType() == Manifest::TYPE_HOSTED_APP; }
  bool is_platform_app() const {
    return GetType() == Manifest::TYPE_PLATFORM_APP;
  }
  bool is_theme() const { return GetType() == Manifest::TYPE_THEME; }
  bool is_extension() const { return GetType() == Manifest::TYPE_EXTENSION; }

 private:
  friend class base::RefCountedThreadSafe<Extension>;

  Extension(const base::FilePath& path,
            std::unique_ptr<Manifest> manifest,
            int flags);
  ~Extension();

  bool InitFromValue(std::string* error);

  const base::FilePath path_;
  const std::unique_ptr<Manifest> manifest_;
  const int creation_flags_;
  std::string name_;
  std::string description_;
  std::string version_;
  int manifest_version_ = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_EXTENSION_H_
