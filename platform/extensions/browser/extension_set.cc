/*
 * Keeps extensions in a map keyed by identifier, holding one reference to each until it is
 * replaced, removed or cleared.
 */
#include "extensions/browser/extension_set.h"

namespace extensions {

ExtensionSet::ExtensionSet() = default;
ExtensionSet::ExtensionSet(ExtensionSet&&) noexcept = default;
ExtensionSet& ExtensionSet::operator=(ExtensionSet&&) noexcept = default;
ExtensionSet::~ExtensionSet() = default;

bool ExtensionSet::Insert(const scoped_refptr<const Extension>& extension) {
  // A plain insert would keep the old extension for a known identifier; this puts the new one in
  // its place and returns false.
  auto [it, inserted] =
      extensions_.insert_or_assign(extension->id(), extension);
  return inserted;
}

bool ExtensionSet::Remove(const ExtensionId& id) {
  return extensions_.erase(id) > 0;
}

const Extension* ExtensionSet::GetByID(const ExtensionId& id) const {
  auto it = extensions_.find(id);
  // The raw pointer carries no reference of its own.
  return it == extensions_.end() ? nullptr : it->second.get();
}

ExtensionIdSet ExtensionSet::GetIDs() const {
  ExtensionIdSet ids;
  for (const auto& [id, extension] : extensions_) {
    ids.insert(id);
  }
  return ids;
}

}  // namespace extensions
