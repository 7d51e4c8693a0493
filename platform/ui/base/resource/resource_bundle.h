// Mirrors the platform's ui::ResourceBundle: the process-wide shared instance that serves data
// resources by identifier out of the loaded data packs. The platform opens .pak files at start-up;
// the stand-in's packs are compiled in (ui::DataPack) and added by whoever assembles the browser
// (the shell, or a test), one AddDataPackFromEntries call for each. When two packs hold one
// identifier, the pack added first serves it, as the platform's search order does. Localized
// strings come from locale packs, added the same way (the stand-in of LoadLocaleResources), whose
// entries hold UTF-8 text. Left out: images, scale factors, compressed resources, resource
// overrides by delegate, UTF-16 encoded locale packs and locale switching.
#ifndef UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
#define UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "ui/base/resource/data_pack.h"

namespace ui {

class ResourceBundle {
 public:
  ResourceBundle();
  ResourceBundle(const ResourceBundle&) = delete;
  ResourceBundle& operator=(const ResourceBundle&) = delete;
  ~ResourceBundle();

  // The platform creates the shared instance once at start-up; the stand-in creates it on first use
  // and keeps it for the life of the process.
  static ResourceBundle& GetSharedInstance();

  // Adds a compiled-in pack (the stand-in of AddDataPackFromPath). Adding the same table again does
  // nothing, so every test may add the packs it needs.
  void AddDataPackFromEntries(std::span<const DataPackEntry> entries);

  bool HasDataResource(int resource_id) const;

  // The resource's bytes, or an empty view when no pack holds it. The view stays valid for the life
  // of the process.
  std::string_view GetRawDataResource(int resource_id) const;

  // A copy of the resource's bytes, or an empty string when no pack holds it.
  std::string LoadDataResourceString(int resource_id) const;

  // Adds a compiled-in locale pack; as with data packs, adding one table twice does nothing and the
  // pack added first serves an identifier that two packs hold.
  void AddLocaleDataPackFromEntries(std::span<const DataPackEntry> entries);

  // The localized message, or an empty string (and a warning in the log) when no locale pack holds
  // it.
  std::u16string GetLocalizedString(int resource_id);

 private:
  bool FindResource(int resource_id, std::string_view* data) const;

  // Reads may come from any thread (the platform reads resources off the UI thread too); packs are
  // added at start-up.
  mutable std::mutex lock_;
  std::unordered_set<const DataPackEntry*> added_packs_;
  std::unordered_map<uint16_t, std::string_view> data_resources_;
  std::unordered_set<const DataPackEntry*> added_locale_packs_;
  std::unordered_map<uint16_t, std::string_view> locale_resources_;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_RESOURCE_BUNDLE_H_
