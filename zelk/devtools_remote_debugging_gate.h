// The product's condition on the remote-debugging server, decided once at
// start-up: while the last-used profile (only if it is already loaded) has a
// configuration that keeps developer tools locked, remote debugging starts only
// with a valid "devtools-password", which unlocks that profile for the
// session.
#ifndef ZELK_DEVTOOLS_REMOTE_DEBUGGING_GATE_H_
#define ZELK_DEVTOOLS_REMOTE_DEBUGGING_GATE_H_

namespace zelk {

// True when the platform's own steps may go on; false means the server is
// refused as disabled by policy. UI thread.
bool remote_debugging_allowed_by_config();

}  // namespace zelk

#endif  // ZELK_DEVTOOLS_REMOTE_DEBUGGING_GATE_H_
