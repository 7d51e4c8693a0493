// Mirrors the platform's extensions::UnpackedInstaller: loads an extension
// from a folder holding its manifest.json, either asynchronously (Load: the
// path is made absolute on the extension file task runner, the UI thread checks
// that unpacked loading is allowed, the files are read back on the file task
// runner, and the UI thread adds the extension) or synchronously for a path
// given on the command line (LoadFromCommandLine). A refusal or a failure is
// reported through the LoadErrorReporter and to the completion callback, once.
// The extension is added through the extension system, which asks the
// management policy. Left out: the install prompt, requirements and
// permission checks, file-access and incognito flags, retries and the
// developer-mode reload.
#ifndef CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_
#define CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_

#include <string>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class Extension;
class ExtensionSystemImpl;

class UnpackedInstaller : public base::RefCountedThreadSafe<UnpackedInstaller> {
 public:
  // (the loaded extension or null, the extension's path, the error or "").
  using CompletionCallback = base::OnceCallback<
      void(const Extension*, const base::FilePath&, const std::string&)>;

  static scoped_refptr<UnpackedInstaller> Create(
      content::BrowserContext* context);

  UnpackedInstaller(const UnpackedInstaller&) = delete;
  UnpackedInstaller& operator=(const UnpackedInstaller&) = delete;

  // Loads the extension in `path_in` asynchronously. UI thread.
  void Load(const base::FilePath& path_in);

  // Loads the extension in `path_in` at once; true with `extension_id` set
  // when it was added. UI thread.
  bool LoadFromCommandLine(const base::FilePath& path_in,
                           std::string* extension_id,
                           bool only_allow_apps);

  void set_be_noisy_on_failure(bool be_noisy) {
    be_noisy_on_failure_ = be_noisy;
  }
  void set_completion_callback(CompletionCallback callback) {
    callback_ = std::move(callback);
  }
  const base::FilePath& extension_path() const { return extension_path_; }

 private:
  friend class base::RefCountedThreadSafe<UnpackedInstaller>;

  UnpackedInstaller(content::BrowserContext* context,
                    base::WeakPtr<ExtensionSystemImpl> system);
  ~UnpackedInstaller();

  // Keeps the installer alive in the tasks it posts.
  scoped_refptr<UnpackedInstaller> Self() {
    return scoped_refptr<UnpackedInstaller>(this);
  }

  // File task runner: makes the path absolute.
  void GetAbsolutePath();
  // UI thread: refuses when unpacked loading is not allowed, else posts the
  // read.
  void CheckExtensionFileAccess();
  // File task runner: reads the manifest and builds the extension.
  void LoadWithFileAccess();
  // UI thread: adds the extension built by the read.
  void OnLoaded(scoped_refptr<const Extension> extension);

  // The administrator's rule and the profile's configuration both allow
  // loading unpacked extensions.
  bool IsLoadingUnpackedAllowed() const;
  // Builds the extension from extension_path_; null with `error` set when it
  // cannot be read.
  scoped_refptr<const Extension> LoadExtension(int location,
                                               std::string* error) const;
  // Adds `extension` through the extension system; reports a refusal.
  bool InstallExtension(scoped_refptr<const Extension> extension);
  void ReportExtensionLoadError(const std::string& error);

  const raw_ptr<content::BrowserContext> browser_context_;
  const base::WeakPtr<ExtensionSystemImpl> system_;
  const scoped_refptr<base::SequencedTaskRunner> file_task_runner_;
  base::FilePath extension_path_;
  bool be_noisy_on_failure_ = true;
  CompletionCallback callback_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_UNPACKED_INSTALLER_H_
