/*
 * Turns a folder with a manifest.json into an extension added to the browser's extension system.
 * Load starts a chain that alternates between the installer's file sequence, for disk work, and
 * the UI thread, for the policy check, the adding and the reporting; each step posts the next with
 * a reference to the installer. LoadFromCommandLine does the same policy check, read and add in
 * one blocking call. extension_path_ is shared by both sequences without a lock, which works
 * because the steps of a load never overlap, so an installer carries one load at a time.
 */
#include "chrome/browser/extensions/unpacked_installer.h"

#include <optional>
#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "chrome/browser/extensions/extension_management.h"
#include "chrome/browser/extensions/extension_management_factory.h"
#include "chrome/browser/extensions/extension_system_impl.h"
#include "chrome/browser/extensions/load_error_reporter.h"
#include "content/public/browser/browser_thread.h"
#include "extensions/browser/extension_system.h"
#include "extensions/common/extension.h"

namespace extensions {

namespace {

constexpr char kUnpackedExtensionsBlocklistedError[] =
    "Loading of unpacked extensions is disabled by the administrator.";
constexpr char kManifestFilename[] = "manifest.json";
constexpr char kManifestUnreadable[] = "Manifest file is missing or unreadable";
constexpr char kManifestParseError[] = "Manifest is not valid JSON.";
// A manifest larger than this is no manifest.
constexpr size_t kMaxManifestSize = 1 << 20;

}  // namespace

// static
scoped_refptr<UnpackedInstaller> UnpackedInstaller::Create(
    content::BrowserContext* context) {
  // A null context gives an installer without a system: Load then stops in
  // CheckExtensionFileAccess, and LoadFromCommandLine returns false.
  ExtensionSystem* system = context ? ExtensionSystem::Get(context) : nullptr;
  // The browser's only extension system is ExtensionSystemImpl.
  auto* impl = static_cast<ExtensionSystemImpl*>(system);
  return scoped_refptr<UnpackedInstaller>(new UnpackedInstaller(
      context,
      impl ? impl->AsWeakPtr() : base::WeakPtr<ExtensionSystemImpl>()));
}

UnpackedInstaller::UnpackedInstaller(content::BrowserContext* context,
                                     base::WeakPtr<ExtensionSystemImpl> system)
    : browser_context_(context),
      system_(std::move(system)),
      // The platform's one extension file sequence; here each installer gets
      // a sequence of its own, since a test's thread pool ends with the test.
      file_task_runner_(
          base::ThreadPool::CreateSequencedTaskRunner({base::MayBlock()})) {}

// Posted tasks hold references too, so the last one may be dropped on the file sequence as well as
// on the UI thread; cleanup must not depend on the thread.
UnpackedInstaller::~UnpackedInstaller() = default;

void UnpackedInstaller::Load(const base::FilePath& path_in) {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  extension_path_ = path_in;
  file_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&UnpackedInstaller::GetAbsolutePath, Self()));
}

bool UnpackedInstaller::LoadFromCommandLine(const base::FilePath& path_in,
                                            std::string* extension_id,
                                            bool only_allow_apps) {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  if (!system_) {
    return false;
  }
  const base::FilePath absolute = base::MakeAbsoluteFilePath(path_in);
  // A path that does not exist has no absolute form; the error names it as
  // given.
  extension_path_ = absolute.empty() ? path_in : absolute;

  if (!IsLoadingUnpackedAllowed()) {
    ReportExtensionLoadError(kUnpackedExtensionsBlocklistedError);
    return false;
  }
  std::string error;
  scoped_refptr<const Extension> extension = LoadExtension(
      static_cast<int>(mojom::ManifestLocation::kCommandLine), &error);
  if (!extension) {
    ReportExtensionLoadError(error);
    return false;
  }
  // Whether the extension is an app is known only once its manifest has been parsed, so this test
  // follows the load, but it must come before the add.
  if (only_allow_apps && !extension->is_platform_app()) {
    ReportExtensionLoadError("Only apps may be loaded here.");
    return false;
  }
  // The id is copied first because InstallExtension takes over the reference held here.
  const std::string id = extension->id();
  if (!InstallExtension(std::move(extension))) {
    return false;
  }
  // Written only after a successful add, so a failure leaves the caller's string untouched. A
  // caller that does not need the id passes null. The completion callback, if set, has already run
  // by now.
  if (extension_id) {
    *extension_id = id;
  }
  return true;
}

void UnpackedInstaller::GetAbsolutePath() {
  const base::FilePath absolute = base::MakeAbsoluteFilePath(extension_path_);
  // When the path cannot be resolved the given one stays, so a later error can still name it.
  if (!absolute.empty()) {
    extension_path_ = absolute;
  }
  content::GetUIThreadTaskRunner({})->PostTask(
      FROM_HERE,
      base::BindOnce(&UnpackedInstaller::CheckExtensionFileAccess, Self()));
}

void UnpackedInstaller::CheckExtensionFileAccess() {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  // The weak pointer is tested on the UI thread only. With the system gone the load ends here,
  // without a report or a callback.
  if (!system_) {
    return;
  }
  // The policy is asked before the manifest is read, so a forbidden load never opens the file.
  if (!IsLoadingUnpackedAllowed()) {
    ReportExtensionLoadError(kUnpackedExtensionsBlocklistedError);
    return;
  }
  file_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&UnpackedInstaller::LoadWithFileAccess, Self()));
}

void UnpackedInstaller::LoadWithFileAccess() {
  std::string error;
  scoped_refptr<const Extension> extension = LoadExtension(
      static_cast<int>(mojom::ManifestLocation::kUnpacked), &error);
  if (!extension) {
    // ReportExtensionLoadError has to run on the UI thread, so the failure travels there with its
    // message instead of being reported from the file sequence.
    content::GetUIThreadTaskRunner({})->PostTask(
        FROM_HERE, base::BindOnce(&UnpackedInstaller::ReportExtensionLoadError,
                                  Self(), std::move(error)));
    return;
  }
  content::GetUIThreadTaskRunner({})->PostTask(
      FROM_HERE, base::BindOnce(&UnpackedInstaller::OnLoaded, Self(),
                                std::move(extension)));
}

void UnpackedInstaller::OnLoaded(scoped_refptr<const Extension> extension) {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  // The system may have gone away while the file sequence was reading.
  if (!system_) {
    return;
  }
  InstallExtension(std::move(extension));
}

bool UnpackedInstaller::IsLoadingUnpackedAllowed() const {
  // Without a management object nothing restricts loading. Otherwise one refusal is enough: if the
  // configuration permits unpacked extensions but BlockedByDefault() is true, the answer is false.
  ExtensionManagement* management =
      ExtensionManagementFactory::GetForBrowserContext(browser_context_);
  if (!management) {
    return true;
  }
  // Zelk: the profile's configuration may forbid unpacked extensions, before
  // the administrator's own rule.
  if (!management->ExtensionManagementUnpackedAllowed()) {
    return false;
  }
  return !management->BlockedByDefault();
}

scoped_refptr<const Extension> UnpackedInstaller::LoadExtension(
    int location,
    std::string* error) const {
  // Runs on the UI thread for the command line and on the file sequence for Load, so it touches no
  // UI-thread state and leaves the reporting to its caller through `error`.
  std::string text;
  // The read also fails for a manifest above 1 << 20 = 1,048,576 bytes, which therefore gets the
  // same message as a missing one.
  if (!base::DirectoryExists(extension_path_) ||
      !base::ReadFileToStringWithMaxSize(
          extension_path_.Append(kManifestFilename), &text, kMaxManifestSize)) {
    *error = kManifestUnreadable;
    return nullptr;
  }
  std::optional<base::Value> manifest = base::JSONReader::Read(text);
  // JSON that parses but has no object at its root, such as [], is refused here too, because
  // GetDict() below requires a dictionary.
  if (!manifest || !manifest->is_dict()) {
    *error = kManifestParseError;
    return nullptr;
  }
  return Extension::Create(extension_path_,
                           static_cast<mojom::ManifestLocation>(location),
                           manifest->GetDict(), Extension::NO_FLAGS, error);
}

bool UnpackedInstaller::InstallExtension(
    scoped_refptr<const Extension> extension) {
  std::u16string error;
  // `extension` is not moved into the call: the reference kept here keeps the pointer given to the
  // callback below valid.
  if (!system_ || !system_->AddExtension(extension, &error)) {
    ReportExtensionLoadError(base::UTF16ToUTF8(error));
    return false;
  }
  if (callback_) {
    std::move(callback_).Run(extension.get(), extension_path_, std::string());
  }
  return true;
}

void UnpackedInstaller::ReportExtensionLoadError(const std::string& error) {
  DCHECK_CURRENTLY_ON(content::BrowserThread::UI);
  if (system_) {
    if (LoadErrorReporter* reporter = LoadErrorReporter::GetInstance()) {
      reporter->ReportLoadError(extension_path_, error, browser_context_,
                                be_noisy_on_failure_);
    }
  }
  // Running the moved callback empties it, so it fires at most once, either here or in
  // InstallExtension. It runs even when the system is gone and the reporter was skipped.
  if (callback_) {
    std::move(callback_).Run(nullptr, extension_path_, error);
  }
}

}  // namespace extensions
