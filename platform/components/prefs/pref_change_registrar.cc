/*
 * Ties callbacks to preferences of one PrefService. The registrar adds itself to the service as
 * the observer of each path and keeps the callback in its own map, from which a notification is
 * dispatched. Map and service must change together, so additions and removals touch both. The
 * service is a plain pointer and must outlive the observations.
 */
#include "components/prefs/pref_change_registrar.h"

#include <utility>

#include "base/check.h"
#include "components/prefs/pref_service.h"

PrefChangeRegistrar::PrefChangeRegistrar() = default;

PrefChangeRegistrar::~PrefChangeRegistrar() {
  RemoveAll();
}

// Repeating the call with the same service is accepted; moving to another one requires that no
// observations are left, since they could no longer be removed from the old service.
void PrefChangeRegistrar::Init(PrefService* service) {
  CHECK(IsEmpty() || service_ == service);
  service_ = service;
}

void PrefChangeRegistrar::Reset() {
  RemoveAll();
  // Cleared last, because RemoveAll() still needs the pointer.
  service_ = nullptr;
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const base::RepeatingClosure& obs) {
  AddObservation(path, Callbacks{obs, NamedChangeCallback()});
}

void PrefChangeRegistrar::Add(std::string_view path,
                              const NamedChangeCallback& obs) {
  AddObservation(path, Callbacks{base::RepeatingClosure(), obs});
}

// Exactly one of the two callbacks is set by the Add() overloads, and OnPreferenceChanged() picks
// by that. A second observation of a path fails the CHECK instead of replacing the first.
void PrefChangeRegistrar::AddObservation(std::string_view path,
                                         Callbacks callbacks) {
  CHECK(service_) << "PrefChangeRegistrar used before Init()";
  CHECK(!IsObserved(path)) << "Already observing pref " << path;
  CHECK(!callbacks.closure.is_null() || !callbacks.named.is_null());
  observers_.emplace(std::string(path), std::move(callbacks));
  service_->AddPrefObserver(path, this);
}

void PrefChangeRegistrar::Remove(std::string_view path) {
  auto it = observers_.find(path);
  if (it == observers_.end()) {
    return;
  }
  service_->RemovePrefObserver(path, this);
  observers_.erase(it);
}

// Without observations the loop never touches the service, so this also works before Init() and
// after Reset().
void PrefChangeRegistrar::RemoveAll() {
  for (const auto& [path, callbacks] : observers_) {
    service_->RemovePrefObserver(path, this);
  }
  observers_.clear();
}

bool PrefChangeRegistrar::IsObserved(std::string_view path) const {
  return observers_.find(path) != observers_.end();
}

void PrefChangeRegistrar::OnPreferenceChanged(PrefService* /*service*/,
                                              std::string_view pref_name) {
  auto it = observers_.find(pref_name);
  if (it == observers_.end()) {
    return;
  }
  // Copied: the callback may remove its own observation.
  Callbacks callbacks = it->second;
  const std::string name(pref_name);
  if (!callbacks.closure.is_null()) {
    callbacks.closure.Run();
  } else {
    callbacks.named.Run(name);
  }
}
