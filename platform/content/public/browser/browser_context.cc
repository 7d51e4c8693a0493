#include "content/public/browser/browser_context.h"

namespace content {

BrowserContext::BrowserContext() = default;

BrowserContext::~BrowserContext() = default;

void BrowserContext::NotifyWillBeDestroyed() {
  shutdown_started_ = true;
}

}  // namespace content
