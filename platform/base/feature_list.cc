#include "base/feature_list.h"

#include <map>
#include <string>

#include "base/feature_list_overrides.h"
#include "base/no_destructor.h"

namespace base {
namespace internal {

std::map<std::string, bool>& FeatureOverrides() {
  static NoDestructor<std::map<std::string, bool>> overrides;
  return *overrides;
}

}  // namespace internal

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  const std::map<std::string, bool>& overrides = internal::FeatureOverrides();
  const auto it = overrides.find(feature.name);
  if (it != overrides.end()) {
    return it->second;
  }
  return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

}  // namespace base
