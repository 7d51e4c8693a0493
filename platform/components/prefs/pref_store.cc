/*
 * Keeps a store's observer list and tells its members of changed keys and of finished
 * initialization.
 */
#include "components/prefs/pref_store.h"

#include <algorithm>

#include "base/check.h"

PrefStore::PrefStore() = default;

PrefStore::~PrefStore() = default;

void PrefStore::AddObserver(Observer* observer) {
  CHECK(observer);
  // Adding the same observer twice is fatal, whereas removing one that isn't in the list does
  // nothing.
  CHECK(std::find(observers_.begin(), observers_.end(), observer) ==
        observers_.end());
  observers_.push_back(observer);
}

void PrefStore::RemoveObserver(Observer* observer) {
  std::erase(observers_, observer);
}

bool PrefStore::IsInitializationComplete() const {
  return true;
}

void PrefStore::NotifyPrefValueChanged(std::string_view key) {
  // An observer may remove itself or another one while being told.
  std::vector<Observer*> observers = observers_;
  for (Observer* observer : observers) {
    // The loop walks a copy, so the live list is checked before each call; an observer added
    // meanwhile waits for the next notification.
    if (std::find(observers_.begin(), observers_.end(), observer) !=
        observers_.end()) {
      observer->OnPrefValueChanged(key);
    }
  }
}

void PrefStore::NotifyInitializationCompleted(bool succeeded) {
  std::vector<Observer*> observers = observers_;
  for (Observer* observer : observers) {
    if (std::find(observers_.begin(), observers_.end(), observer) !=
        observers_.end()) {
      observer->OnInitializationCompleted(succeeded);
    }
  }
}
