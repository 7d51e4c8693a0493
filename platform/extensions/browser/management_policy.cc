/*
 * Puts load and install questions to the registered providers in order and ends at the first
 * refusal. A load is a plain loop, while an install is a chain of callbacks: AskFrom asks one
 * provider, and OnProviderAnswer either reports its refusal or calls AskFrom for the next. With no
 * providers both are allowed.
 */
#include "extensions/browser/management_policy.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "extensions/common/extension.h"

namespace extensions {

bool ManagementPolicy::Provider::UserMayLoad(const Extension* /*extension*/,
                                             std::u16string* /*error*/) const {
  return true;
}

void ManagementPolicy::Provider::UserMayInstall(
    scoped_refptr<const Extension> /*extension*/,
    InstallCheckCallback callback) const {
  // A default Decision is allowed, with an empty error.
  std::move(callback).Run(Decision{});
}

ManagementPolicy::ManagementPolicy() = default;

ManagementPolicy::~ManagementPolicy() = default;

void ManagementPolicy::RegisterProvider(Provider* provider) {
  CHECK(provider);
  // A provider registered again keeps its first position and is not asked twice.
  if (std::find(providers_.begin(), providers_.end(), provider) ==
      providers_.end()) {
    providers_.push_back(provider);
  }
}

void ManagementPolicy::UnregisterProvider(Provider* provider) {
  // Does nothing for an unknown provider. The list holds raw pointers, so a provider has to be
  // unregistered before it is destroyed.
  std::erase(providers_, provider);
}

void ManagementPolicy::RegisterProviders(
    const std::vector<Provider*>& providers) {
  for (Provider* provider : providers) {
    RegisterProvider(provider);
  }
}

bool ManagementPolicy::UserMayLoad(const Extension* extension,
                                   std::u16string* error) const {
  for (const Provider* provider : providers_) {
    if (!provider->UserMayLoad(extension, error)) {
      return false;
    }
  }
  return true;
}

void ManagementPolicy::UserMayInstall(scoped_refptr<const Extension> extension,
                                      InstallCheckCallback callback) const {
  CHECK(callback);
  AskFrom(0, std::move(extension), std::move(callback));
}

void ManagementPolicy::AskFrom(size_t index,
                               scoped_refptr<const Extension> extension,
                               InstallCheckCallback callback) const {
  // Past the end nobody has refused: with two providers, indexes 0 and 1 ask and index 2 answers
  // allowed.
  if (index >= providers_.size()) {
    std::move(callback).Run(Decision{});
    return;
  }
  // The policy lives as long as its context; providers answer on the calling
  // sequence.
  providers_[index]->UserMayInstall(
      extension, base::BindOnce(&ManagementPolicy::OnProviderAnswer,
                                base::Unretained(this), index + 1, extension,
                                std::move(callback)));
}

void ManagementPolicy::OnProviderAnswer(
    size_t next,
    scoped_refptr<const Extension> extension,
    InstallCheckCallback callback,
    Decision decision) const {
  if (!decision.allowed) {
    std::move(callback).Run(std::move(decision));
    return;
  }
  // When a provider answers at once, this runs inside its UserMayInstall call, so the calls nest
  // one level per provider.
  AskFrom(next, std::move(extension), std::move(callback));
}

}  // namespace extensions
