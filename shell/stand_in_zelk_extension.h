// The stand-in of the built-in extension's behaviour as a secure-access
// client: the shell has no extension scripts, so this object answers the
// browser's "startConnect" request the way the real extension does, through
// the extension's own storage. It is not product code.
//
// It takes every "startConnect" request written into the extension's local
// storage out again (so the next request is a change again). On a request it
// writes "userIsConnecting" true, and after kConnectDelay "connected" true and
// "userIsConnecting" false in one write. A request that arrives while a
// connection is being made starts nothing.
//
// The extension's real service worker runs in the storage partition's engine,
// whose extension storage is its own: a "startFetchLogs" true written here is
// passed on into the worker's storage, where the worker answers it with a
// fresh log snapshot in its IndexedDB and resets the key; once passed on, the
// key is set back to false here too, as the extension would. UI thread only.
#ifndef SHELL_STAND_IN_ZELK_EXTENSION_H_
#define SHELL_STAND_IN_ZELK_EXTENSION_H_

#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "base/values.h"
#include "extensions/browser/api/storage/storage_frontend.h"

class Profile;

namespace zelk::shell {

class StandInZelkExtension : public extensions::StorageFrontend::Observer {
 public:
  // How long the stand-in's connection takes to come up.
  static constexpr base::TimeDelta kConnectDelay = base::Milliseconds(500);

  // Told what the stand-in does: "connecting" (with the request), then
  // "connected"; or "write_failed" (with the error).
  using ReportCallback =
      base::RepeatingCallback<void(const std::string& action,
                                   base::Value::Dict details)>;

  // `profile` is a regular profile and outlives this object.
  StandInZelkExtension(Profile* profile, ReportCallback report);
  StandInZelkExtension(const StandInZelkExtension&) = delete;
  StandInZelkExtension& operator=(const StandInZelkExtension&) = delete;
  ~StandInZelkExtension() override;

  bool is_connecting() const { return connect_timer_.IsRunning(); }

  using ScriptCallback =
      base::OnceCallback<void(base::Value value,
                              const std::optional<std::string>& error)>;
  // Runs `script` in the built-in extension's service worker of `profile`
  // (started when needed): `done` gets the script's value or an error text.
  // Anything passed in must be a JSON value inside `script`, never code.
  static void RunInWorker(Profile* profile,
                          const std::string& script,
                          ScriptCallback done);

  // extensions::StorageFrontend::Observer:
  void OnStorageChanged(const extensions::ExtensionId& extension_id,
                        extensions::StorageAreaNamespace storage_area,
                        const base::Value& changes) override;

 private:
  void StartConnecting(base::Value::Dict request);
  void FinishConnecting();
  // Passes a "startFetchLogs" request on into the worker's own storage.
  void ForwardFetchLogs();
  void OnFetchLogsForwarded(base::Value value,
                            const std::optional<std::string>& error);
  // One storage.local.set of the extension.
  void Write(base::Value::Dict values);
  void OnWritten(extensions::StorageFrontend::ResultStatus status);

  const raw_ptr<Profile> profile_;
  const ReportCallback report_;
  base::OneShotTimer connect_timer_;
  base::ScopedObservation<extensions::StorageFrontend,
                          extensions::StorageFrontend::Observer>
      storage_observation_{this};
  base::WeakPtrFactory<StandInZelkExtension> weak_factory_{this};
};

}  // namespace zelk::shell

#endif  // SHELL_STAND_IN_ZELK_EXTENSION_H_
