// Mirrors the platform's base::test::ScopedFeatureList: a test puts a feature
// list of its own in place of the process's for the life of the object, and
// the process's comes back afterwards. Left out: field-trial parameters and
// nesting over another scoped list's features.
#ifndef BASE_TEST_SCOPED_FEATURE_LIST_H_
#define BASE_TEST_SCOPED_FEATURE_LIST_H_

#include <memory>
#include <string_view>

#include "base/feature_list.h"

namespace base::test {

class ScopedFeatureList {
 public:
  ScopedFeatureList();
  ScopedFeatureList(const ScopedFeatureList&) = delete;
  ScopedFeatureList& operator=(const ScopedFeatureList&) = delete;
  ~ScopedFeatureList();

  // Each may be called once; the lists read as the switches do.
  void InitFromCommandLine(std::string_view enable_features,
                           std::string_view disable_features);
  void InitAndEnableFeature(const Feature& feature);
  void InitAndDisableFeature(const Feature& feature);

  // Gives the process its own list back.
  void Reset();

 private:
  bool init_called_ = false;
  std::unique_ptr<FeatureList> original_feature_list_;
};

}  // namespace base::test

#endif  // BASE_TEST_SCOPED_FEATURE_LIST_H_
