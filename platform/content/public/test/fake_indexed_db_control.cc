/*
 * Keeps one remote for each accepted observer in a vector and sends both notifications by walking
 * it. A remote whose receiver has gone stays in the vector until DisconnectAll() clears it, so
 * sending and counting both test is_connected() first.
 */
#include "content/public/test/fake_indexed_db_control.h"

#include <algorithm>
#include <utility>

namespace content {

FakeIndexedDBControl::FakeIndexedDBControl() = default;
FakeIndexedDBControl::~FakeIndexedDBControl() = default;

void FakeIndexedDBControl::NotifyContentChanged(
    const storage::BucketLocator& bucket,
    const std::u16string& database_name,
    const std::u16string& object_store_name) {
  for (auto& observer : observers_) {
    if (observer.is_connected()) {
      observer->OnIndexedDBContentChanged(bucket, database_name,
                                          object_store_name);
    }
  }
}

void FakeIndexedDBControl::NotifyListChanged(
    const storage::BucketLocator& bucket) {
  for (auto& observer : observers_) {
    if (observer.is_connected()) {
      observer->OnIndexedDBListChanged(bucket);
    }
  }
}

void FakeIndexedDBControl::DisconnectAll() {
  observers_.clear();
}

size_t FakeIndexedDBControl::connected_observer_count() const {
  return static_cast<size_t>(std::count_if(
      observers_.begin(), observers_.end(),
      [](const auto& observer) { return observer.is_connected(); }));
}

void FakeIndexedDBControl::AddObserver(
    mojo::PendingRemote<storage::mojom::IndexedDBObserver> observer) {
  // Counted before the drop test, so a refused observer still adds one: two calls with the second
  // dropped give 2 here but keep one remote.
  ++add_observer_calls_;
  if (drop_new_observers_) {
    observer.reset();
    return;
  }
  observers_.emplace_back(std::move(observer));
}

}  // namespace content
