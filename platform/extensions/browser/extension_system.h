// Mirrors the platform's extensions::ExtensionSystem: the per-context entry to
// the extension system, which starts once (the embedder's implementation loads
// the component extensions) and then signals ready, and its management policy,
// which every install and load asks. Left out: the extension service, the info
// map, the user script and content verifier parts.
#ifndef EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
#define EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_

#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "base/location.h"
#include "base/memory/scoped_refptr.h"
#include "components/keyed_service/core/keyed_service.h"

namespace base {
class SequencedTaskRunner;
}

namespace content {
class BrowserContext;
}

namespace extensions {

class ManagementPolicy;

class ExtensionSystem : public KeyedService {
 public:
  // Where the platform's ready() is a base::OneShotEvent, which this base does
  // not have: a one-time signal whose posted tasks run, each on the sequence
  // that posted it, once it is signalled (at once, as a posted task, when it
  // already is). Single-sequence.
  class ReadyEvent {
   public:
    ReadyEvent();
    ReadyEvent(const ReadyEvent&) = delete;
    ReadyEvent& operator=(const ReadyEvent&) = delete;
    ~ReadyEvent();

    bool is_signaled() const { return signaled_; }
    void Post(const base::Location& from_here, base::OnceClosure task) const;
    void Signal();

   private:
    struct PendingTask {
      PendingTask(const base::Location& from_here,
                  base::OnceClosure task,
                  scoped_refptr<base::SequencedTaskRunner> runner);
      PendingTask(PendingTask&&) noexcept;
      PendingTask& operator=(PendingTask&&) noexcept;
      ~PendingTask();

      base::Location from_here;
      base::OnceClosure task;
      scoped_refptr<base::SequencedTaskRunner> runner;
    };

    bool signaled_ = false;
    mutable std::vector<PendingTask> pending_;
  };

  ExtensionSystem();
  ExtensionSystem(const ExtensionSystem&) = delete;
  ExtensionSystem& operator=(const ExtensionSystem&) = delete;
  ~ExtensionSystem() override;

  // The context's extension system, through the ExtensionsBrowserClient's
  // provider.
  static ExtensionSystem* Get(content::BrowserContext* context);

  // Starts the system of a regular profile.
  virtual void InitForRegularProfile(bool extensions_enabled) = 0;

  // Signalled once the system has started and loaded its extensions.
  virtual const ReadyEvent& ready() const = 0;
  virtual bool is_ready() const = 0;

  // The policy that every install and load of the context asks; null before
  // the system has started.
  virtual ManagementPolicy* management_policy() = 0;
};

// What the ExtensionsBrowserClient hands out to find a context's
// ExtensionSystem.
class ExtensionSystemProvider {
 public:
  virtual ~ExtensionSystemProvider() = default;
  virtual ExtensionSystem* GetForBrowserContext(
      content::BrowserContext* context) = 0;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_SYSTEM_H_
