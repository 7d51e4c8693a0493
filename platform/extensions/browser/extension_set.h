// Mirrors the platform's extensions::ExtensionSet: a set of extensions keyed by
// identifier, iterated in identifier order. Left out: lookups by URL and the
// app helpers.
#ifndef EXTENSIONS_BROWSER_EXTENSION_SET_H_
#define EXTENSIONS_BROWSER_EXTENSION_SET_H_

#include <cstddef>
#include <map>

#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"
#include "extensions/common/extension_id.h"

namespace extensions {

class ExtensionSet {
 public:
  using ExtensionMap = std::map<ExtensionId, scoped_refptr<const Extension>>;

  // Iterates the extensions themselves, in identifier order.
  class const_iterator {
   public:
    explicit const_iterator(ExtensionMap::const_iterator it) : it_(it) {}
    const scoped_refptr<const Extension>& operator*() const {
      return it_->second;
    }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const const_iterator& other) const {
      return it_ == other.it_;
    }
    bool operator!=(const const_iterator& other) const {
      return it_ != other.it_;
    }

   private:
    ExtensionMap::const_iterator it_;
  };

  ExtensionSet();
  ExtensionSet(const ExtensionSet&) = delete;
  ExtensionSet& operator=(const ExtensionSet&) = delete;
  ExtensionSet(ExtensionSet&&) noexcept;
  ExtensionSet& operator=(ExtensionSet&&) noexcept;
  ~ExtensionSet();

  size_t size() const { return extensions_.size(); }
  bool empty() const { return extensions_.empty(); }
  const_iterator begin() const { return const_iterator(extensions_.begin()); }
  const_iterator end() const { return const_iterator(extensions_.end()); }

  bool Contains(const ExtensionId& id) const {
    return extensions_.contains(id);
  }

  // Adds the extension, replacing one with the same identifier; true when none
  // was there.
  bool Insert(const scoped_refptr<const Extension>& extension);
  // True when the identifier was in the set.
  bool Remove(const ExtensionId& id);
  void Clear() { extensions_.clear(); }

  // The extension, or null.
  const Extension* GetByID(const ExtensionId& id) const;
  ExtensionIdSet GetIDs() const;

 private:
  ExtensionMap extensions_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_SET_H_
