// Mirrors the platform's base::test::ScopedFeatureList: while it lives, the
// features given to InitWithFeatures are enabled or disabled whatever their
// defaults; its destruction restores the overrides that were in force before.
// UI-thread tests only (nothing is locked). Left out: feature parameters and
// field trials.
#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/feature_list.h"

namespace base::test {

class ScopedFeatureList {
 public:
  ScopedFeatureList();
  ScopedFeatureList(const ScopedFeatureList&) = delete;
  ScopedFeatureList& operator=(const ScopedFeatureList&) = delete;
  ~ScopedFeatureList();

  void InitWithFeatures(const std::vector<Feature>& enabled_features,
                        const std::vector<Feature>& disabled_features);
  void InitAndEnableFeature(const Feature& feature);
  void InitAndDisableFeature(const Feature& feature);

 private:
  std::optional<std::map<std::string, bool>> saved_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
