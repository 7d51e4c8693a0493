/*
 * Maps the files of built-in extensions to resource identifiers, so that they can be served from
 * the resource pack. The table is filled once at construction from three generated lists and is
 * only read afterwards. Both lookups work on paths relative to the pack's root: one joins
 * directory and file to find a single identifier, the other collects everything below a directory.
 */
#include "chrome/browser/extensions/chrome_component_extension_resource_manager.h"

#include <span>

#include "base/check.h"
#include "chrome/grit/component_extension_resources.h"
#include "chrome/grit/pdf_resources.h"
#include "ui/base/webui/resource_path.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {

// Keeps the generated tables and the map out of the header. A path listed twice ends the process
// during construction, before any lookup can return the wrong file.
class ChromeComponentExtensionResourceManager::Data {
 public:
  Data();
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  ~Data() = default;

  const std::map<base::FilePath, int>& path_to_resource_id() const {
    return path_to_resource_id_;
  }

 private:
  void AddComponentResourceEntries(
      std::span<const webui::ResourcePath> entries);

  std::map<base::FilePath, int> path_to_resource_id_;
};

ChromeComponentExtensionResourceManager::Data::Data() {
  AddComponentResourceEntries(
      {kComponentExtensionResources, kComponentExtensionResourcesSize});
  // Zelk: the built-in extension's files are served from the product's
  // resource pack.
  AddComponentResourceEntries(
      {kZelkExtensionResources, kZelkExtensionResourcesSize});
  AddComponentResourceEntries({kPdfResources, kPdfResourcesSize});
}

void ChromeComponentExtensionResourceManager::Data::AddComponentResourceEntries(
    std::span<const webui::ResourcePath> entries) {
  for (const webui::ResourcePath& entry : entries) {
    const base::FilePath path = base::FilePath().AppendASCII(entry.path);
    // Two tables must not claim one file.
    CHECK(!path_to_resource_id_.contains(path)) << entry.path;
    path_to_resource_id_[path] = entry.id;
  }
}

ChromeComponentExtensionResourceManager::
    ChromeComponentExtensionResourceManager()
    : data_(std::make_unique<Data>()) {}

ChromeComponentExtensionResourceManager::
    ~ChromeComponentExtensionResourceManager() = default;

// Joins the two paths for the lookup: "pdf" and "index.html" find "pdf/index.html". resource_id is
// written only on success.
bool ChromeComponentExtensionResourceManager::IsComponentExtensionResource(
    const base::FilePath& extension_path,
    const base::FilePath& resource_path,
    int* resource_id) const {
  // Only a path inside the extension can name one of its files.
  if (resource_path.empty() || resource_path.IsAbsolute() ||
      resource_path.ReferencesParent()) {
    // Without this, "../web_store/x" under "pdf" would name a file of another extension.
    return false;
  }
  auto it =
      data_->path_to_resource_id().find(extension_path.Append(resource_path));
  if (it == data_->path_to_resource_id().end()) {
    return false;
  }
  *resource_id = it->second;
  return true;
}

std::vector<std::pair<base::FilePath, int>>
ChromeComponentExtensionResourceManager::GetComponentExtensionResources(
    const base::FilePath& extension_path) const {
  std::vector<std::pair<base::FilePath, int>> files;
  // An empty directory names no extension, so the result is empty.
  if (extension_path.empty()) {
    return files;
  }
  // The slash keeps "pdf" from also matching a directory such as "pdf_extra".
  const std::string prefix = extension_path.value() + "/";
  for (const auto& [path, id] : data_->path_to_resource_id()) {
    if (path.value().starts_with(prefix)) {
      // Returned paths are relative to the extension: "pdf/index.html" loses the 4 characters of
      // "pdf/" and becomes "index.html".
      files.emplace_back(base::FilePath(path.value().substr(prefix.size())),
                         id);
    }
  }
  return files;
}

}  // namespace extensions
