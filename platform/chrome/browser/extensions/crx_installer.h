// Mirrors the platform's extensions::CrxInstaller at the step where a packed
// extension has been unpacked and checked: the management policy is asked
// whether the user may install it, and an allowed extension is added through
// the extension system (which asks whether it may load). The result goes to
// the installer callback, once: no error, or the refusal's text as the reason
// the installation failed. The stand-in takes the unpacked extension as it
// is. Left out: the .crx format and its signature, unpacking, the install
// prompt, requirements, blocklist and update checks.
#ifndef CHROME_BROWSER_EXTENSIONS_CRX_INSTALLER_H_
#define CHROME_BROWSER_EXTENSIONS_CRX_INSTALLER_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "extensions/browser/management_policy.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ExtensionSystemImpl;

// Why an installation failed.
class CrxInstallError {
 public:
  explicit CrxInstallError(std::u16string message)
      : message_(std::move(message)) {}
  const std::u16string& message() const { return message_; }

 private:
  std::u16string message_;
};

class CrxInstaller : public base::RefCountedThreadSafe<CrxInstaller> {
 public:
  using InstallerResultCallback =
      base::OnceCallback<void(const std::optional<CrxInstallError>& error)>;

  static scoped_refptr<CrxInstaller> Create(content::BrowserContext* context);

  CrxInstaller(const CrxInstaller&) = delete;
  CrxInstaller& operator=(const CrxInstaller&) = delete;

  void set_installer_callback(InstallerResultCallback callback) {
    installer_callback_ = std::move(callback);
  }

  // Installs `extension`. UI thread.
  void InstallUnpackedExtension(scoped_refptr<const Extension> extension);

 private:
  friend class base::RefCountedThreadSafe<CrxInstaller>;

  explicit CrxInstaller(base::WeakPtr<ExtensionSystemImpl> system);
  ~CrxInstaller();

  void OnInstallChecksComplete(scoped_refptr<const Extension> extension,
                               ManagementPolicy::Decision decision);
  void ReportResult(std::optional<CrxInstallError> error);

  const base::WeakPtr<ExtensionSystemImpl> system_;
  InstallerResultCallback installer_callback_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_CRX_INSTALLER_H_
