/*
 * Holds the process's reporter of failed extension loads, which Init must create before
 * GetInstance can return it. Logging and observers get each report, while the list of shown errors
 * needs both a noisy caller and noise enabled at Init.
 */
#include "chrome/browser/extensions/load_error_reporter.h"

#include "base/logging.h"

namespace extensions {

namespace {

// Lives for the rest of the process once made, as on the platform.
LoadErrorReporter* g_instance = nullptr;

}  // namespace

// static
void LoadErrorReporter::Init(bool enable_noisy_errors) {
  // The first call decides: a later Init with a different value leaves the existing setting alone.
  if (!g_instance) {
    g_instance = new LoadErrorReporter(enable_noisy_errors);
  }
}

// static
LoadErrorReporter* LoadErrorReporter::GetInstance() {
  return g_instance;
}

LoadErrorReporter::LoadErrorReporter(bool enable_noisy_errors)
    : enable_noisy_errors_(enable_noisy_errors) {}

LoadErrorReporter::~LoadErrorReporter() = default;

void LoadErrorReporter::ReportLoadError(
    const base::FilePath& extension_path,
    const std::string& error,
    content::BrowserContext* browser_context,
    bool be_noisy) {
  LOG(WARNING) << "Extension error: Could not load extension from '"
               << extension_path.value() << "'. " << error;
  // Observers run before the error is recorded, so one that reads shown_errors() from its callback
  // does not find this failure yet.
  for (Observer& observer : observers_) {
    observer.OnLoadFailure(browser_context, extension_path, error);
  }
  if (be_noisy && enable_noisy_errors_) {
    shown_errors_.push_back({browser_context, extension_path, error});
  }
}

void LoadErrorReporter::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void LoadErrorReporter::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace extensions
