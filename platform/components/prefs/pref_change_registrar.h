// Mirrors the platform's PrefChangeRegistrar: a set of preference observations
// of one PrefService that ends with the registrar. A callback runs each time
// the effective value of its preference changes, whichever layer (user or
// managed) changed it; one callback per preference.
#ifndef COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
#define COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "base/functional/callback.h"
#include "components/prefs/pref_observer.h"

class PrefService;

class PrefChangeRegistrar final : public PrefObserver {
 public:
  // Receives the name of the preference that changed.
  using NamedChangeCallback = base::RepeatingCallback<void(const std::string&)>;

  PrefChangeRegistrar();
  PrefChangeRegistrar(const PrefChangeRegistrar&) = delete;
  PrefChangeRegistrar& operator=(const PrefChangeRegistrar&) = delete;
  ~PrefChangeRegistrar() override;

  // Must be called once before Add().
  void Init(PrefService* service);
  // Removes every observation and forgets the service.
  void Reset();

  void Add(std::string_view path, const base::RepeatingClosure& obs);
  void Add(std::string_view path, const NamedChangeCallback& obs);
  void Remove(std::string_view path);
  void RemoveAll();

  bool IsEmpty() const { return observers_.empty(); }
  bool IsObserved(std::string_view path) const;
  PrefService* prefs() { return service_; }

 private:
  struct Callbacks {
    base::RepeatingClosure closure;
    NamedChangeCallback named;
  };

  void AddObservation(std::string_view path, Callbacks callbacks);

  // PrefObserver:
  void OnPreferenceChanged(PrefService* service,
                           std::string_view pref_name) override;

  PrefService* service_ = nullptr;
  std::map<std::string, Callbacks, std::less<>> observers_;
};

#endif  // COMPONENTS_PREFS_PREF_CHANGE_REGISTRAR_H_
