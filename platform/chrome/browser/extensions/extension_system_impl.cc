#include "chrome/browser/extensions/extension_system_impl.h"

#include "base/check.h"
#include "base/logging.h"
#include "chrome/browser/extensions/component_loader.h"
#include "chrome/browser/profiles/profile.h"

namespace extensions {

ExtensionSystemImpl::ExtensionSystemImpl(Profile* profile)
    : profile_(profile) {}

ExtensionSystemImpl::~ExtensionSystemImpl() = default;

void ExtensionSystemImpl::InitForRegularProfile(bool /*extensions_enabled*/) {
  CHECK(!profile_->IsOffTheRecord());
  if (component_loader_) {
    LOG(WARNING) << "The extension system of " << profile_->GetPath().value()
                 << " has already started";
    return;
  }
  // Component extensions load even when the user's extensions are disabled.
  component_loader_ = std::make_unique<ComponentLoader>(profile_);
  const bool skip_session_components = false;
  component_loader_->AddDefaultComponentExtensions(skip_session_components);
  component_loader_->LoadAll();
  ready_.Signal();
}

}  // namespace extensions
