// Mirrors the platform's extensions::ComponentLoader: the profile's list of
// component extensions, each a manifest (from the resource pack, checked
// against the allow-list) and a root directory relative to the resource pack,
// which it loads into the profile's ExtensionRegistry (enabled, with the loaded
// notification) when LoadAll runs, or at once when added after that. The
// stand-in loads straight into the registry where the platform goes through its
// extension service, and keeps component roots relative: their files are served
// from the pack only. Left out: the platform's feature-gated component
// extensions, keyboard and accessibility components, and reloads.
#ifndef CHROME_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_
#define CHROME_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "extensions/common/extension_id.h"

class Profile;

namespace extensions {

class Extension;

class ComponentLoader {
 public:
  explicit ComponentLoader(Profile* profile);
  ComponentLoader(const ComponentLoader&) = delete;
  ComponentLoader& operator=(const ComponentLoader&) = delete;
  ~ComponentLoader();

  size_t registered_extensions_count() const {
    return component_extensions_.size();
  }

  // Loads every registered component extension.
  void LoadAll();

  // Registers the component extension whose manifest is the resource
  // `manifest_resource_id`, which must be allow-listed (any other identifier
  // stops the process, in the allow-list check). Returns the extension's
  // identifier, or "" when its manifest does not parse.
  std::string Add(int manifest_resource_id,
                  const base::FilePath& root_directory);
  // The same from the manifest's text; `skip_allowlist` is for the callers
  // whose manifests are not resources.
  std::string Add(std::string_view manifest_contents,
                  const base::FilePath& root_directory,
                  bool skip_allowlist);

  // Unregisters the component extension and unloads it when it was loaded.
  void Remove(const ExtensionId& id);
  bool Exists(const ExtensionId& id) const;
  std::vector<ExtensionId> GetRegisteredComponentExtensionsIds() const;

  // Adds the profile's default component extensions; the session components
  // (the web store app, the PDF viewer) are left out with
  // `skip_session_components`.
  void AddDefaultComponentExtensions(bool skip_session_components);

  // The manifest as a dictionary; nullopt, with an ERROR line, when it does not
  // parse as one.
  std::optional<base::Value::Dict> ParseManifest(
      std::string_view manifest_contents) const;

  void set_ignore_allowlist_for_testing(bool value) {
    ignore_allowlist_for_testing_ = value;
  }

 private:
  struct ComponentExtensionInfo {
    ComponentExtensionInfo(base::Value::Dict manifest_param,
                           const base::FilePath& root_directory);
    ComponentExtensionInfo(ComponentExtensionInfo&&) noexcept;
    ComponentExtensionInfo& operator=(ComponentExtensionInfo&&) noexcept;
    ~ComponentExtensionInfo();

    base::Value::Dict manifest;
    base::FilePath root_directory;
    ExtensionId extension_id;
  };

  std::string Add(base::Value::Dict parsed_manifest,
                  const base::FilePath& root_directory,
                  bool skip_allowlist);

  void AddWebStoreApp();
  void AddPdfViewer();
  void AddDefaultComponentExtensionsWithBackgroundPages(
      bool skip_session_components);

  void Load(const ComponentExtensionInfo& info);
  void Unload(const ExtensionId& id);
  scoped_refptr<const Extension> CreateExtension(
      const ComponentExtensionInfo& info,
      std::string* utf8_error);

  // The identifier a manifest gives its extension: the platform's rule for a
  // key-less manifest (from the root directory), or the one it states.
  static ExtensionId GenerateId(const base::Value::Dict& manifest,
                                const base::FilePath& root_directory);

  Profile* const profile_;
  std::vector<ComponentExtensionInfo> component_extensions_;
  bool loaded_all_ = false;
  bool ignore_allowlist_for_testing_ = false;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_COMPONENT_LOADER_H_
