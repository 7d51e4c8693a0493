/*
 * Answers whether an extension may be loaded or installed in a profile, using that profile's
 * configuration. The two platform entry points, UserMayLoad and UserMayInstall, go through
 * load_check and install_check into IsAllowed, so both questions get the same verdict. The
 * configuration is looked up anew for each question and not kept, so one that appears after the
 * provider was built counts from the next question on.
 */
#include "zelk/policy_provider.h"

#include <utility>

#include "base/check.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "extensions/common/extension.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace zelk {

PolicyProvider::PolicyProvider(Profile* profile) : profile(profile) {}

PolicyProvider::~PolicyProvider() {
  profile = nullptr;
}

bool PolicyProvider::IsAllowed(const extensions::Extension* extension,
                               std::u16string* error) const {
  Config* config = ConfigurationManager::get_config(profile);
  if (!config) {
    // This path returns before the verdict is logged and leaves `error` as the caller passed it.
    LOG(ERROR) << "zelk::PolicyProvider::IsAllowed - Config is null";
    return true;
  }
  const bool allowed = config->allow_extension_installation(extension->id());
  // The display name is UTF-8; decoding it keeps names outside ASCII
  // readable in the refusal.
  const std::u16string name = base::UTF8ToUTF16(extension->name());
  LOG(ZELK) << "zelk::PolicyProvider::IsAllowed - installation of extension "
            << extension->name() << " is allowed: " << (allowed ? 1 : 0);
  // Written on refusal only: an approval keeps the caller's text, and a null `error` just drops
  // the reason.
  if (!allowed && error) {
    *error = u"Extension installation " + name +
             u" is not allowed by corporate policy";
  }
  return allowed;
}

bool PolicyProvider::load_check(const extensions::Extension* extension,
                                std::u16string* error) const {
  return IsAllowed(extension, error);
}

void PolicyProvider::install_check(
    scoped_refptr<const extensions::Extension> extension,
    extensions::ManagementPolicy::InstallCheckCallback callback) const {
  CHECK(callback);
  std::u16string error;
  // `error` stays empty on approval, and so does the Decision's text.
  const bool allowed = IsAllowed(extension.get(), &error);
  // Running a once-callback uses it up, hence the move. The reference in `extension` is held until
  // the callback has returned.
  std::move(callback).Run(extensions::ManagementPolicy::Decision{
      .allowed = allowed, .error = std::move(error)});
  extension.reset();
}

std::string PolicyProvider::GetDebugPolicyProviderName() const {
  return std::string();
}

bool PolicyProvider::UserMayLoad(const extensions::Extension* extension,
                                 std::u16string* error) const {
  return load_check(extension, error);
}

void PolicyProvider::UserMayInstall(
    scoped_refptr<const extensions::Extension> extension,
    extensions::ManagementPolicy::InstallCheckCallback callback) const {
  install_check(std::move(extension), std::move(callback));
}

}  // namespace zelk
