// Mirrors the platform's ui::DataPack: a read-only set of resources looked up
// by a 16-bit identifier. The platform maps a .pak file; the stand-in's packs
// are compiled into the binary as a table of entries that the build generates
// (cmake/generate_resource_pack.cmake), so it has no file format, no scale
// factors and no compression.
#ifndef UI_BASE_RESOURCE_DATA_PACK_H_
#define UI_BASE_RESOURCE_DATA_PACK_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ui {

// One resource of a compiled-in pack; `data` points to static storage.
struct DataPackEntry {
  uint16_t id;
  std::string_view data;
};

class DataPack {
 public:
  explicit DataPack(std::span<const DataPackEntry> entries)
      : entries_(entries) {}

  bool HasResource(uint16_t resource_id) const {
    return GetStringPiece(resource_id).has_value();
  }

  std::optional<std::string_view> GetStringPiece(uint16_t resource_id) const {
    for (const DataPackEntry& entry : entries_) {
      if (entry.id == resource_id) {
        return entry.data;
      }
    }
    return std::nullopt;
  }

  std::span<const DataPackEntry> entries() const { return entries_; }

 private:
  std::span<const DataPackEntry> entries_;
};

}  // namespace ui

#endif  // UI_BASE_RESOURCE_DATA_PACK_H_
