/*
 * Keeps two separate maps from 16-bit identifiers to views of pack data, one for data resources
 * and one for locale text. Adding a pack copies its identifiers and views into the matching map,
 * not the bytes themselves. The data getters go through FindResource, while GetLocalizedString
 * does its own lookup and converts the text to UTF-16. A single mutex guards both maps and the
 * sets of tables already added.
 */
#include "ui/base/resource/resource_bundle.h"

#include <limits>

#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"

namespace ui {

ResourceBundle::ResourceBundle() = default;
ResourceBundle::~ResourceBundle() = default;

// static
ResourceBundle& ResourceBundle::GetSharedInstance() {
  // The instance is allocated once and not deleted, so code that runs during process exit can
  // still use the reference.
  static ResourceBundle* const instance = new ResourceBundle();
  return *instance;
}

void ResourceBundle::AddDataPackFromEntries(std::span<const DataPackEntry> entries) {
  std::lock_guard<std::mutex> guard(lock_);
  // The address of the table's first entry identifies a pack, so a repeated call stops here before
  // walking the entries.
  if (!added_packs_.insert(entries.data()).second) {
    return;
  }
  for (const DataPackEntry& entry : entries) {
    // emplace keeps the entry of the pack added first.
    data_resources_.emplace(entry.id, entry.data);
  }
}

bool ResourceBundle::HasDataResource(int resource_id) const {
  std::string_view data;
  // Unlike a test for an empty view, this also reports a resource whose data is present but zero
  // bytes long.
  return FindResource(resource_id, &data);
}

std::string_view ResourceBundle::GetRawDataResource(int resource_id) const {
  std::string_view data;
  // The result can be ignored because a failed lookup leaves the view empty. Callers that must
  // tell a missing resource from an empty one need HasDataResource.
  FindResource(resource_id, &data);
  return data;
}

std::string ResourceBundle::LoadDataResourceString(int resource_id) const {
  return std::string(GetRawDataResource(resource_id));
}

void ResourceBundle::AddLocaleDataPackFromEntries(std::span<const DataPackEntry> entries) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!added_locale_packs_.insert(entries.data()).second) {
    return;
  }
  for (const DataPackEntry& entry : entries) {
    locale_resources_.emplace(entry.id, entry.data);
  }
}

std::u16string ResourceBundle::GetLocalizedString(int resource_id) {
  std::string_view text;
  bool found = false;
  if (resource_id >= 0 && resource_id <= std::numeric_limits<uint16_t>::max()) {
    // The lock covers only the lookup; logging and conversion run after it is released.
    std::lock_guard<std::mutex> guard(lock_);
    auto it = locale_resources_.find(static_cast<uint16_t>(resource_id));
    if (it != locale_resources_.end()) {
      text = it->second;
      found = true;
    }
  }
  if (!found) {
    LOG(WARNING) << "unable to find resource: " << resource_id;
    return std::u16string();
  }
  return base::UTF8ToUTF16(text);
}

bool ResourceBundle::FindResource(int resource_id, std::string_view* data) const {
  // Pack identifiers are 16 bits wide; anything outside can be in no pack.
  if (resource_id < 0 || resource_id > std::numeric_limits<uint16_t>::max()) {
    return false;
  }
  std::lock_guard<std::mutex> guard(lock_);
  // The range check has to come before this cast: 65636 would otherwise wrap to 100 and return
  // another resource.
  auto it = data_resources_.find(static_cast<uint16_t>(resource_id));
  if (it == data_resources_.end()) {
    return false;
  }
  *data = it->second;
  return true;
}

}  // namespace ui
