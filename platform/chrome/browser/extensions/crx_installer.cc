/*
 * Takes an unpacked extension through two gates, the management policy's install check and then
 * the extension system's AddExtension, and reports the outcome through a callback. The policy
 * answers through a callback too, so the extension system is held weakly and tested again when the
 * answer arrives. Set the installer callback before starting the installation, or the result is
 * lost.
 */
#include "chrome/browser/extensions/crx_installer.h"

#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/extensions/extension_system_impl.h"
#include "content/public/browser/browser_thread.h"
#include "extensions/browser/extension_system.h"
#include "extensions/common/extension.h"

namespace extensions {

// static
scoped_refptr<CrxInstaller> CrxInstaller::Create(
    content::BrowserContext* context) {
  ExtensionSystem* system = context ? ExtensionSystem::Get(context) : nullptr;
  // The browser's only extension system is ExtensionSystemImpl.
  auto* impl = static_cast<ExtensionSystemImpl*>(system);
  // The constructor is private, so the object is created with new here and handed straight to a
  // scoped_refptr.
  return scoped_refptr<CrxInstaller>(new CrxInstaller(
      impl ? impl->AsWeakPtr() : base::WeakPtr<ExtensionSystemImpl>()));
}

CrxInstaller::CrxInstaller(base::WeakPtr<ExtensionSystemImpl> system)
    : system_(std::move(system)) {}

CrxInstaller::~CrxInstaller() = default;

void CrxInstaller::InstallUnpackedExtension(
    scoped_refptr<const Extension> extension) {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  CHECK(extension);
  ManagementPolicy* policy = system_ ? system_->management_policy() : nullptr;
  if (!policy) {
    ReportResult(CrxInstallError(u"The extension system has not started"));
    return;
  }
  // The bound reference keeps the installer alive until the policy answers, even if the caller
  // drops its own.
  policy->UserMayInstall(
      extension, base::BindOnce(&CrxInstaller::OnInstallChecksComplete,
                                scoped_refptr<CrxInstaller>(this), extension));
}

void CrxInstaller::OnInstallChecksComplete(
    scoped_refptr<const Extension> extension,
    ManagementPolicy::Decision decision) {
  if (!decision.allowed) {
    LOG(WARNING) << "Installation of " << extension->id()
                 << " failed: " << base::UTF16ToUTF8(decision.error);
    ReportResult(CrxInstallError(std::move(decision.error)));
    return;
  }
  std::u16string error;
  if (!system_ || !system_->AddExtension(extension, &error)) {
    ReportResult(CrxInstallError(std::move(error)));
    return;
  }
  ReportResult(std::nullopt);
}

// Running the callback consumes it, so a second report would do nothing.
void CrxInstaller::ReportResult(std::optional<CrxInstallError> error) {
  if (installer_callback_) {
    std::move(installer_callback_).Run(error);
  }
}

}  // namespace extensions
