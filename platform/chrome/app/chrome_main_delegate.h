// Mirrors the platform's chrome/app/chrome_main_delegate.h: the browser's
// start-up steps that run in every process before its sandbox is entered.
// Carries the basic start-up (path keys), the pre-sandbox step (user data
// directory and logging set-up), the feature list from the switches and the
// browser's main parts. Leaves out crash reporting, resource bundles, field
// trials and the sandbox itself.
#ifndef CHROME_APP_CHROME_MAIN_DELEGATE_H_
#define CHROME_APP_CHROME_MAIN_DELEGATE_H_

#include <memory>
#include <optional>

#include "content/public/app/content_main_delegate.h"

namespace base {
class CommandLine;
}

class ChromeMainDelegate : public content::ContentMainDelegate {
 public:
  ChromeMainDelegate() = default;
  ChromeMainDelegate(const ChromeMainDelegate&) = delete;
  ChromeMainDelegate& operator=(const ChromeMainDelegate&) = delete;
  ~ChromeMainDelegate() override = default;

  // content::ContentMainDelegate:
  // Registers the browser's path keys. An exit code ends start-up; none means
  // go on.
  std::optional<int> BasicStartupComplete() override;
  // Applies "--user-data-dir" and sets logging up. Needs the process's command
  // line.
  void PreSandboxStartup() override;
  // Installs the process's feature list from "enable-features" and
  // "disable-features".
  std::optional<int> PostEarlyInitialization() override;
  // ChromeBrowserMainParts.
  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts() override;

 private:
  void InitializeUserDataDir(const base::CommandLine& command_line,
                             bool is_browser_process);
};

#endif  // CHROME_APP_CHROME_MAIN_DELEGATE_H_
