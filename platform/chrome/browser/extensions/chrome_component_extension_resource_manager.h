// Mirrors the platform's extensions::ChromeComponentExtensionResourceManager:
// the browser's table of component-extension files served from the resource
// pack, a path relative to the pack's root
// ("pdf/index.html") to its resource identifier, built from the platform's
// generated tables in turn. Component extensions' directories are relative to
// the pack's root in the stand-in, so a file's path is its extension's
// directory joined with its path inside the extension.
#ifndef CHROME_BROWSER_EXTENSIONS_CHROME_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_
#define CHROME_BROWSER_EXTENSIONS_CHROME_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_

#include <cstddef>
#include <map>
#include <memory>

#include "base/files/file_path.h"
#include "extensions/browser/component_extension_resource_manager.h"

namespace webui {
struct ResourcePath;
}

namespace extensions {

class ChromeComponentExtensionResourceManager
    : public ComponentExtensionResourceManager {
 public:
  ChromeComponentExtensionResourceManager();
  ChromeComponentExtensionResourceManager(
      const ChromeComponentExtensionResourceManager&) = delete;
  ChromeComponentExtensionResourceManager& operator=(
      const ChromeComponentExtensionResourceManager&) = delete;
  ~ChromeComponentExtensionResourceManager() override;

  // ComponentExtensionResourceManager:
  bool IsComponentExtensionResource(const base::FilePath& extension_path,
                                    const base::FilePath& resource_path,
                                    int* resource_id) const override;
  std::vector<std::pair<base::FilePath, int>> GetComponentExtensionResources(
      const base::FilePath& extension_path) const override;

 private:
  class Data;

  const std::unique_ptr<Data> data_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_CHROME_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_
