/*
 * Keeps a list of component extensions and puts them into the profile's extension registry.
 * Manifest text or a resource number is parsed into a dictionary, paired with a root directory,
 * given an identifier and appended to the list unless that identifier is already there.
 * Registering and loading are separate steps: until LoadAll has run, additions and removals touch
 * only the list, and afterwards they reach the registry as well. The identifier ties the two
 * together, so the one computed at registration must equal the one the created extension reports.
 */
#include "chrome/browser/extensions/component_loader.h"

#include <utility>

#include "base/check.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "chrome/browser/extensions/component_extensions_allowlist/allowlist.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/grit/browser_resources.h"
#include "components/crx_file/id_util.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "extensions/common/manifest_constants.h"
#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_extension_resources.h"

namespace extensions {

// The identifier is computed from the members, not from the parameters, because manifest_param has
// already been moved from by then. This relies on the header declaring manifest and root_directory
// before extension_id, since members are initialized in declaration order.
ComponentLoader::ComponentExtensionInfo::ComponentExtensionInfo(
    base::Value::Dict manifest_param,
    const base::FilePath& directory)
    : manifest(std::move(manifest_param)),
      root_directory(directory),
      extension_id(GenerateId(manifest, root_directory)) {}

// The manifest dictionary can be moved but not copied, so the vector needs these moves to grow and
// to close the gap after an erase.
ComponentLoader::ComponentExtensionInfo::ComponentExtensionInfo(
    ComponentExtensionInfo&&) noexcept = default;
ComponentLoader::ComponentExtensionInfo&
ComponentLoader::ComponentExtensionInfo::operator=(
    ComponentExtensionInfo&&) noexcept = default;
ComponentLoader::ComponentExtensionInfo::~ComponentExtensionInfo() = default;

ComponentLoader::ComponentLoader(Profile* profile) : profile_(profile) {}

ComponentLoader::~ComponentLoader() = default;

// Loads in registration order. The flag stays set from here on, which makes later calls to Add
// load at once and calls to Remove unload.
void ComponentLoader::LoadAll() {
  loaded_all_ = true;
  for (const ComponentExtensionInfo& info : component_extensions_) {
    Load(info);
  }
}

std::string ComponentLoader::Add(int manifest_resource_id,
                                 const base::FilePath& root_directory) {
  // With the testing flag set the allow-list is not consulted at all, so an unlisted number does
  // not stop the process.
  if (!ignore_allowlist_for_testing_ &&
      !IsComponentExtensionAllowlisted(manifest_resource_id)) {
    return std::string();
  }
  std::string_view manifest_contents =
      ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
          manifest_resource_id);
  // The number has passed the check above, so the text overload is told to skip it.
  return Add(manifest_contents, root_directory, /*skip_allowlist=*/true);
}

std::string ComponentLoader::Add(std::string_view manifest_contents,
                                 const base::FilePath& root_directory,
                                 bool skip_allowlist) {
  // The manifest is kept for the loader's life, so that LoadAll can run at any
  // time.
  std::optional<base::Value::Dict> manifest = ParseManifest(manifest_contents);
  if (!manifest) {
    return std::string();
  }
  return Add(std::move(*manifest), root_directory, skip_allowlist);
}

std::string ComponentLoader::Add(base::Value::Dict parsed_manifest,
                                 const base::FilePath& root_directory,
                                 bool /*skip_allowlist*/) {
  // The platform's allow-list by extension identifier is not part of the
  // stand-in.
  ComponentExtensionInfo info(std::move(parsed_manifest), root_directory);
  // Identifiers must stay unique, as Remove erases just the first match. Without a valid stated
  // identifier they come from the root directory, so a second manifest added under "pdf" is
  // refused even if its text differs.
  if (Exists(info.extension_id)) {
    LOG(ERROR) << "Component extension " << info.extension_id
               << " is already registered";
    return std::string();
  }
  component_extensions_.push_back(std::move(info));
  // From here on info has been moved from, so the stored element is the one to load and to take
  // the returned identifier from.
  const ComponentExtensionInfo& added_info = component_extensions_.back();
  if (loaded_all_) {
    Load(added_info);
  }
  return added_info.extension_id;
}

// An identifier that is not registered is ignored. The loop has to end after the erase, which
// invalidates the iterator.
void ComponentLoader::Remove(const ExtensionId& id) {
  for (auto it = component_extensions_.begin();
       it != component_extensions_.end(); ++it) {
    if (it->extension_id == id) {
      component_extensions_.erase(it);
      Unload(id);
      return;
    }
  }
}

bool ComponentLoader::Exists(const ExtensionId& id) const {
  for (const ComponentExtensionInfo& info : component_extensions_) {
    if (info.extension_id == id) {
      return true;
    }
  }
  return false;
}

std::vector<ExtensionId> ComponentLoader::GetRegisteredComponentExtensionsIds()
    const {
  std::vector<ExtensionId> ids;
  for (const ComponentExtensionInfo& info : component_extensions_) {
    ids.push_back(info.extension_id);
  }
  return ids;
}

// The order of the calls here is the order in which LoadAll loads the extensions and notifies
// observers.
void ComponentLoader::AddDefaultComponentExtensions(
    bool skip_session_components) {
  // Component extensions with background pages are added in
  // AddDefaultComponentExtensionsWithBackgroundPages, not here.
  if (!skip_session_components) {
    AddWebStoreApp();
    AddPdfViewer();
    // Zelk: the built-in extension joins the default component extensions.
    Add(IDR_ZELK_EXTENSION_MANIFEST_JSON,
        base::FilePath("zelk_extension/extension"));
  }

  AddDefaultComponentExtensionsWithBackgroundPages(skip_session_components);
}

std::optional<base::Value::Dict> ComponentLoader::ParseManifest(
    std::string_view manifest_contents) const {
  std::optional<base::Value> manifest =
      base::JSONReader::Read(manifest_contents);
  // Valid JSON is not enough: "[1, 2]" parses, but as a list, and is refused here just like broken
  // text.
  if (!manifest || !manifest->is_dict()) {
    LOG(ERROR) << "Failed to parse extension manifest.";
    return std::nullopt;
  }
  return std::move(*manifest).TakeDict();
}

void ComponentLoader::AddWebStoreApp() {
  Add(IDR_WEB_STORE_MANIFEST_JSON, base::FilePath("web_store"));
}

void ComponentLoader::AddPdfViewer() {
  Add(IDR_PDF_MANIFEST_JSON, base::FilePath("pdf"));
}

void ComponentLoader::AddDefaultComponentExtensionsWithBackgroundPages(
    bool skip_session_components) {
  // The platform's component extensions with background pages (speech
  // synthesis, document helpers) each come with a feature that the stand-in
  // does not build, so none is added here.
  if (skip_session_components) {
    return;
  }
}

// A failure here is only logged. The extension stays registered, so Add still returns its
// identifier and Exists still reports it.
void ComponentLoader::Load(const ComponentExtensionInfo& info) {
  std::string error;
  scoped_refptr<const Extension> extension = CreateExtension(info, &error);
  if (!extension) {
    LOG(ERROR) << error;
    return;
  }
  // Unload looks the extension up in the registry by the identifier kept in the list. If the two
  // differed, Remove would drop the entry and leave the extension enabled, so a mismatch stops the
  // process.
  CHECK_EQ(info.extension_id, extension->id()) << extension->name();
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_);
  if (!registry) {
    LOG(ERROR) << "No extension registry to load " << extension->id()
               << " into";
    return;
  }
  // Observers are notified only when the registry reports that it added the extension.
  if (registry->AddEnabled(extension)) {
    registry->TriggerOnLoaded(extension.get());
  }
}

// Before LoadAll nothing from the list has been put into the registry, so there is nothing to take
// out.
void ComponentLoader::Unload(const ExtensionId& id) {
  if (!loaded_all_) {
    return;
  }
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_);
  if (!registry) {
    return;
  }
  // The registry's reference goes with the set; this one keeps the extension
  // for the observers.
  scoped_refptr<const Extension> extension(
      registry->enabled_extensions().GetByID(id));
  // An extension that was registered but failed to load is not found in the enabled set, and no
  // unloaded notification is sent for it.
  if (extension && registry->RemoveEnabled(id)) {
    registry->TriggerOnUnloaded(extension.get(),
                                UnloadedExtensionReason::UNINSTALL);
  }
}

scoped_refptr<const Extension> ComponentLoader::CreateExtension(
    const ComponentExtensionInfo& info,
    std::string* utf8_error) {
  // The extension derives its identifier by the same rule as GenerateId, and
  // checks a stated one.
  return Extension::Create(info.root_directory,
                           mojom::ManifestLocation::kComponent, info.manifest,
                           Extension::NO_FLAGS, utf8_error);
}

// static
ExtensionId ComponentLoader::GenerateId(const base::Value::Dict& manifest,
                                        const base::FilePath& root_directory) {
  // A stated identifier counts only when it is well formed. A missing or malformed one falls back
  // to the hash of the root directory, so renaming that directory changes the extension's
  // identifier.
  const std::string* stated = manifest.FindString(manifest_keys::kStandInId);
  if (stated && crx_file::id_util::IdIsValid(*stated)) {
    return *stated;
  }
  return crx_file::id_util::GenerateIdForPath(root_directory);
}

}  // namespace extensions
