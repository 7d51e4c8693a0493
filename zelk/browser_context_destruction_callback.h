// Runs a closure when a browser context (a profile) is destroyed, through the
// context's user data. The secure-access code keeps per-profile entries keyed
// by the profile's address; dropping them when the profile goes keeps a later
// profile created at the same address from being taken for the old one.
#ifndef ZELK_BROWSER_CONTEXT_DESTRUCTION_CALLBACK_H_
#define ZELK_BROWSER_CONTEXT_DESTRUCTION_CALLBACK_H_

#include "base/functional/callback.h"

namespace content {
class BrowserContext;
}

namespace zelk {

// Runs `callback` while `context`'s user data is destroyed. `key` tells the
// callers apart (the address of something static of the caller); a second call
// with the same key replaces the earlier callback without running it.
void CallOnBrowserContextDestruction(content::BrowserContext* context,
                                     const void* key,
                                     base::OnceClosure callback);

}  // namespace zelk

#endif  // ZELK_BROWSER_CONTEXT_DESTRUCTION_CALLBACK_H_
