// Mirrors the platform's content::BrowserContext: the context (profile) that
// keyed services, storage and pages belong to. Only what the stand-in's
// contexts share: the directory, the off-the-record flag, the start of the
// context's shutdown, the user data that other components hang on it (the
// WebUI data sources of its pages) and its default storage partition, created
// on first use and destroyed with the context. Left out: the other storage
// partitions (every lookup here answers the default one), downloads,
// permissions and the other per-context subsystems of the platform.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_

#include <memory>

#include "base/files/file_path.h"
#include "base/supports_user_data.h"

namespace content {

class StoragePartition;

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

  // The default storage partition, made on the first call (UI thread).
  StoragePartition* GetDefaultStoragePartition();

  // Replaces the default partition; null leaves the context without one, so
  // GetDefaultStoragePartition() answers null.
  void SetStoragePartitionForTesting(
      std::unique_ptr<StoragePartition> partition);

 private:
  bool shutdown_started_ = false;
  bool partition_set_ = false;
  std::unique_ptr<StoragePartition> default_partition_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_CONTEXT_H_
