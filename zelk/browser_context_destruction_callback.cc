/*
 * Ties a closure to a context's lifetime by storing it as user data whose destructor runs it, so
 * removing the entry under its key in some other way fires the closure too, unless it was
 * cancelled first.
 */
#include "zelk/browser_context_destruction_callback.h"

#include <memory>
#include <utility>

#include "base/supports_user_data.h"
#include "content/public/browser/browser_context.h"

namespace zelk {

namespace {

class DestructionCallback : public base::SupportsUserData::Data {
 public:
  explicit DestructionCallback(base::OnceClosure callback)
      : callback_(std::move(callback)) {}
  DestructionCallback(const DestructionCallback&) = delete;
  DestructionCallback& operator=(const DestructionCallback&) = delete;
  ~DestructionCallback() override {
    if (callback_) {
      std::move(callback_).Run();
    }
  }

  void Cancel() { callback_.Reset(); }

 private:
  base::OnceClosure callback_;
};

}  // namespace

void CallOnBrowserContextDestruction(content::BrowserContext* context,
                                     const void* key,
                                     base::OnceClosure callback) {
  std::unique_ptr<base::SupportsUserData::Data> previous =
      context->TakeUserData(key);
  // Without Cancel, dropping the previous object would run its closure although the context still
  // lives. The cast requires that nothing else stores data under this key.
  if (previous) {
    static_cast<DestructionCallback*>(previous.get())->Cancel();
  }
  context->SetUserData(
      key, std::make_unique<DestructionCallback>(std::move(callback)));
}

}  // namespace zelk
