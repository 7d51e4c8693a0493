// Mirrors the platform's extensions::ComponentExtensionResourceManager: tells
// which files of component extensions are served from the resource pack, and
// under which resource identifier. The stand-in also lists a component
// extension's files, so an engine that loads extensions from folders can be
// given one (extensions/browser/extension_util.h). Left out: template
// replacements for the served pages.
#ifndef EXTENSIONS_BROWSER_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_
#define EXTENSIONS_BROWSER_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_

#include <utility>
#include <vector>

#include "base/files/file_path.h"

namespace extensions {

class ComponentExtensionResourceManager {
 public:
  virtual ~ComponentExtensionResourceManager() = default;

  // True with `resource_id` set when the file `resource_path` of the component
  // extension at `extension_path` is a resource of the pack.
  virtual bool IsComponentExtensionResource(
      const base::FilePath& extension_path,
      const base::FilePath& resource_path,
      int* resource_id) const = 0;

  // Every file of the component extension at `extension_path` that the pack
  // holds: its path inside the extension and its resource identifier.
  virtual std::vector<std::pair<base::FilePath, int>>
  GetComponentExtensionResources(const base::FilePath& extension_path) const {
    (void)extension_path;
    return {};
  }
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_COMPONENT_EXTENSION_RESOURCE_MANAGER_H_
