/*
 * Finds the storage partition for an extension and, on the way, registers an enabled extension
 * with the engine behind it. The partition is returned whether or not registration happens, so a
 * failed attempt shows only in the log or not at all, and the next call tries again. Files from
 * the resource pack are first written to a folder under the context's directory, since the engine
 * loads from disk.
 */
#include "extensions/browser/extension_util.h"

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "content/browser/devtools_engine/storage_partition_impl.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/storage_partition.h"
#include "extensions/browser/component_extension_resource_manager.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extensions_browser_client.h"
#include "extensions/common/extension.h"
#include "ui/base/resource/resource_bundle.h"

namespace extensions::util {
namespace {

// Where a component extension's files are written for the engine, inside the
// context's directory.
constexpr char kEngineExtensionsFolder[] = "Service Worker Engine Extensions";

// The folder the engine loads `extension` from: its own when it is unpacked
// on disk, else a fresh copy of its files from the resource pack. Empty when
// there is none.
base::FilePath FolderForEngine(const Extension& extension,
                               const base::FilePath& context_path) {
  // An absolute path is a folder on disk and is used in place; a relative one serves as the key
  // into the resource manager below.
  if (extension.path().IsAbsolute()) {
    return base::DirectoryExists(extension.path()) ? extension.path()
                                                   : base::FilePath();
  }
  ExtensionsBrowserClient* client = ExtensionsBrowserClient::Get();
  const ComponentExtensionResourceManager* resources =
      client ? client->GetComponentExtensionResourceManager() : nullptr;
  if (!resources || context_path.empty()) {
    return base::FilePath();
  }
  const std::vector<std::pair<base::FilePath, int>> files =
      resources->GetComponentExtensionResources(extension.path());
  if (files.empty()) {
    return base::FilePath();
  }
  // One folder per extension, so the delete below leaves other copies alone: context "/p" and
  // identifier "abc" give "/p/Service Worker Engine Extensions/abc".
  const base::FilePath folder =
      context_path.AppendASCII(kEngineExtensionsFolder)
          .AppendASCII(extension.id());
  // A copy from an earlier run may be of another version of the files.
  base::DeletePathRecursively(folder);
  for (const auto& [relative, id] : files) {
    const base::FilePath file = folder.Append(relative);
    std::string_view data =
        ui::ResourceBundle::GetSharedInstance().GetRawDataResource(id);
    // A relative path such as "js/a.js" needs its parent directory before the write.
    if (!base::CreateDirectory(file.DirName()) ||
        !base::WriteFile(file, data)) {
      LOG(ERROR) << "extensions::util - cannot write " << file.value();
      // One failed file gives up the whole folder, so a partial copy is not registered; what was
      // written stays until the next attempt deletes it.
      return base::FilePath();
    }
  }
  return folder;
}

}  // namespace

content::StoragePartition* GetStoragePartitionForExtensionId(
    const std::string& extension_id,
    content::BrowserContext* browser_context,
    bool can_create) {
  (void)can_create;
  if (!browser_context) {
    return nullptr;
  }
  content::StoragePartition* partition =
      browser_context->GetDefaultStoragePartition();
  // The cast gives null for a null partition as well as for another implementation, and both are
  // returned as they are.
  auto* engine_partition =
      dynamic_cast<content::StoragePartitionImpl*>(partition);
  // Asked before any copying, so the folder of a registered extension is not deleted and rewritten
  // on each lookup.
  if (!engine_partition ||
      engine_partition->IsExtensionRegistered(extension_id)) {
    return partition;
  }
  const ExtensionRegistry* registry = ExtensionRegistry::Get(browser_context);
  const Extension* extension =
      registry
          ? registry->GetExtensionById(extension_id, ExtensionRegistry::ENABLED)
          : nullptr;
  if (!extension) {
    return partition;
  }
  const base::FilePath folder =
      FolderForEngine(*extension, browser_context->GetPath());
  if (!folder.empty()) {
    engine_partition->RegisterExtension(extension_id, folder);
  }
  return partition;
}

}  // namespace extensions::util
