// The stand-in of the built-in extension's behaviour as a secure-access
// client: the shell has no extension scripts, so this object answers the
// browser's "startConnect" request the way the real extension does, through
// the extension's own storage. It is not product code.
//
// It takes every "startConnect" request written into the extension's local
// storage out again (so the next request is a change again). On a request it
// writes "userIsConnecting" true, and after kConnectDelay "connected" true and
// "userIsConnecting" false in one write. A request that arrives while a
// connection is being made starts nothing. UI thread only.
#ifndef SHELL_STAND_IN_ZELK_EXTENSION_H_
#define SHELL_STAND_IN_ZELK_EXTENSION_H_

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

  // extensions::StorageFrontend::Observer:
  void OnStorageChanged(const extensions::ExtensionId& extension_id,
                        extensions::StorageAreaNamespace storage_area,
                        const base::Value& changes) override;

 private:
  void StartConnecting(base::Value::Dict request);
  void FinishConnecting();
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
