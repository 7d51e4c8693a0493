// Mirrors the platform's extensions::LoadErrorReporter: the process-wide place
// where a failed extension load is reported. Every report is logged as a
// WARNING and told to the observers; a noisy report is also shown to the user,
// which the stand-in records as the list of errors shown (the platform opens a
// dialog). Left out: the dialog itself and its retry button.
#ifndef CHROME_BROWSER_EXTENSIONS_LOAD_ERROR_REPORTER_H_
#define CHROME_BROWSER_EXTENSIONS_LOAD_ERROR_REPORTER_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/raw_ptr.h"
#include "base/observer_list.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class LoadErrorReporter {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnLoadFailure(content::BrowserContext* browser_context,
                               const base::FilePath& extension_path,
                               const std::string& error) = 0;
  };

  // An error the user was shown.
  struct ShownError {
    raw_ptr<content::BrowserContext> browser_context;
    base::FilePath extension_path;
    std::string error;
  };

  // `enable_noisy_errors` false keeps every report silent (tests).
  static void Init(bool enable_noisy_errors);
  // Null before Init.
  static LoadErrorReporter* GetInstance();

  LoadErrorReporter(const LoadErrorReporter&) = delete;
  LoadErrorReporter& operator=(const LoadErrorReporter&) = delete;

  void ReportLoadError(const base::FilePath& extension_path,
                       const std::string& error,
                       content::BrowserContext* browser_context,
                       bool be_noisy);

  const std::vector<ShownError>& shown_errors() const { return shown_errors_; }
  void ClearErrors() { shown_errors_.clear(); }

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

 private:
  explicit LoadErrorReporter(bool enable_noisy_errors);
  ~LoadErrorReporter();

  const bool enable_noisy_errors_;
  std::vector<ShownError> shown_errors_;
  base::ObserverList<Observer> observers_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_LOAD_ERROR_REPORTER_H_
