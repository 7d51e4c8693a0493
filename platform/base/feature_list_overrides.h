// The process's feature overrides, by feature name, that
// base::test::ScopedFeatureList sets; not part of the platform's interface.
#ifndef BASE_FEATURE_LIST_OVERRIDES_H_
#define BASE_FEATURE_LIST_OVERRIDES_H_

#include <map>
#include <string>

namespace base::internal {

std::map<std::string, bool>& FeatureOverrides();

}  // namespace base::internal

#endif  // BASE_FEATURE_LIST_OVERRIDES_H_
