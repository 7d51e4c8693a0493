#include "base/supports_user_data.h"

#include <utility>

namespace base {

std::unique_ptr<SupportsUserData::Data> SupportsUserData::Data::Clone() {
  return nullptr;
}

SupportsUserData::SupportsUserData() = default;

SupportsUserData::~SupportsUserData() {
  ClearAllUserData();
}

SupportsUserData::Data* SupportsUserData::GetUserData(const void* key) const {
  auto it = user_data_.find(key);
  return it == user_data_.end() ? nullptr : it->second.get();
}

std::unique_ptr<SupportsUserData::Data> SupportsUserData::TakeUserData(
    const void* key) {
  auto it = user_data_.find(key);
  if (it == user_data_.end()) {
    return nullptr;
  }
  std::unique_ptr<Data> data = std::move(it->second);
  user_data_.erase(it);
  return data;
}

void SupportsUserData::SetUserData(const void* key,
                                   std::unique_ptr<Data> data) {
  if (!data) {
    RemoveUserData(key);
    return;
  }
  std::unique_ptr<Data> previous = std::move(user_data_[key]);
  user_data_[key] = std::move(data);
  // `previous` ends here, once the map is consistent again.
}

void SupportsUserData::RemoveUserData(const void* key) {
  // Out of the map before its destructor runs, so the destructor finds no
  // entry.
  std::unique_ptr<Data> data = TakeUserData(key);
}

void SupportsUserData::CloneDataFrom(const SupportsUserData& other) {
  for (const auto& [key, data] : other.user_data_) {
    if (std::unique_ptr<Data> copy = data->Clone()) {
      SetUserData(key, std::move(copy));
    }
  }
}

void SupportsUserData::ClearAllUserData() {
  // Entries destroyed here may set new entries; repeat until none is left.
  while (!user_data_.empty()) {
    std::map<const void*, std::unique_ptr<Data>> doomed;
    doomed.swap(user_data_);
  }
}

}  // namespace base
