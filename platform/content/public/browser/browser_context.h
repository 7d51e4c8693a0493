// Mirrors the platform's content::BrowserContext: the context (profile) that
// keyed services, storage and pages belong to. Only what the stand-in's
// contexts share: the directory, the off-the-record flag, the start of the
// context's shutdown, and the user data that other components hang on it (the
// WebUI data sources of its pages). Left out: storage partitions, downloads,
// permissions and the other per-context subsystems of the platform.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"
#include "base/supports_user_data.h"

namespace content {

class BrowserContext : public base::SupportsUserData {
 public:
  BrowserContext();
  BrowserContext(const BrowserContext&) = delete;
  BrowserContext& operator=(const BrowserContext&) = delete;
  ~BrowserContext() override;

  // The directory of the context (an off-the-record context answers its
  // original's).
  virtual base::FilePath GetPath() const = 0;
  virtual bool IsOffTheRecord() const = 0;

  // Called by the owner when the context's destruction begins, before its
  // services end; from then on ShutdownStarted() is true, so code that could
  // still reach the context stops using it.
  void NotifyWillBeDestroyed();
  bool ShutdownStarted() const { return shutdown_started_; }

 private:
  bool shutdown_started_ = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
