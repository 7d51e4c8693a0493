/*
 * Starts a profile's extension system and admits extensions to its registry. The management policy
 * is built before any load begins, because AddExtension consults it and refuses everything while
 * it is missing. The component loader, once created, also marks the system as started.
 */
#include "chrome/browser/extensions/extension_system_impl.h"

#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "chrome/browser/extensions/component_loader.h"
#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/load_error_reporter.h"
#include "chrome/browser/extensions/unpacked_installer.h"
#include "chrome/browser/profiles/profile.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/management_policy.h"
#include "extensions/common/extension.h"
#include "extensions/common/switches.h"

namespace extensions {

ExtensionSystemImpl::ExtensionSystemImpl(Profile* profile)
    : profile_(profile) {}

ExtensionSystemImpl::~ExtensionSystemImpl() = default;

void ExtensionSystemImpl::InitForRegularProfile(bool /*extensions_enabled*/) {
  // Off-the-record profiles reach this object through the factory's redirection, so the profile
  // held here has to be the original.
  CHECK(!profile_->IsOffTheRecord());
  // A repeated start stops here, before it could replace the policy and the loader, to which
  // callers may hold raw pointers.
  if (component_loader_) {
    LOG(WARNING) << "The extension system of " << profile_->GetPath().value()
                 << " has already started";
    return;
  }
  // Failed loads are shown to the user.
  LoadErrorReporter::Init(/*enable_noisy_errors=*/true);
  management_policy_ = std::make_unique<ManagementPolicy>();
  if (ExtensionManagement* management =
          ExtensionManagementFactory::GetForBrowserContext(profile_)) {
    management_policy_->RegisterProviders(management->GetProviders());
  }
  // Component extensions load even when the user's extensions are disabled.
  component_loader_ = std::make_unique<ComponentLoader>(profile_);
  const bool skip_session_components = false;
  component_loader_->AddDefaultComponentExtensions(skip_session_components);
  component_loader_->LoadAll();
  LoadExtensionsFromCommandLineFlag();
  // Signalled last, after the load calls above have returned.
  ready_.Signal();
}

bool ExtensionSystemImpl::AddExtension(scoped_refptr<const Extension> extension,
                                       std::u16string* error) {
  CHECK(extension);
  if (!management_policy_) {
    if (error) {
      *error = u"The extension system has not started";
    }
    return false;
  }
  // On refusal the policy is handed `error` to explain itself, and the registry has not been
  // touched yet.
  if (!management_policy_->UserMayLoad(extension.get(), error)) {
    return false;
  }
  ExtensionRegistry* registry = ExtensionRegistry::Get(profile_);
  if (!registry) {
    if (error) {
      *error = u"The profile has no extension registry";
    }
    return false;
  }
  // Holds a reference because the registry may own the last one, and the unload notification below
  // still needs the older copy after its removal.
  scoped_refptr<const Extension> older(
      registry->GetExtensionById(extension->id(), ExtensionRegistry::ENABLED));
  if (older && registry->RemoveEnabled(older->id())) {
    // The older copy goes first, as on a reload.
    registry->TriggerOnUnloaded(older.get(), UnloadedExtensionReason::UPDATE);
  }
  // A disabled copy leaves without an unload notification, as it was not loaded. Without this step
  // the same identifier could be in both the enabled and the disabled set.
  registry->RemoveDisabled(extension->id());
  registry->AddEnabled(extension);
  // Sent after the extension is in the enabled set, so observers that look it up find it there.
  registry->TriggerOnLoaded(extension.get());
  return true;
}

void ExtensionSystemImpl::LoadExtensionsFromCommandLineFlag() {
  const base::CommandLine* command_line =
      base::CommandLine::ForCurrentProcess();
  if (!command_line->HasSwitch(switches::kLoadExtension)) {
    return;
  }
  const std::string paths =
      command_line->GetSwitchValueASCII(switches::kLoadExtension);
  // Blanks around a path are trimmed and empty pieces dropped: "/a, ,/b" gives "/a" and "/b".
  for (const std::string& path : base::SplitString(
           paths, ",", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    std::string extension_id;
    // The outcome is not examined here, so a path that fails to load does not keep the later ones
    // from being tried.
    UnpackedInstaller::Create(profile_)->LoadFromCommandLine(
        base::FilePath(path), &extension_id, /*only_allow_apps=*/false);
  }
}

}  // namespace extensions
