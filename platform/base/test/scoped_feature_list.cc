/*
 * Swaps the process-wide feature list for one built from enable and disable strings, and keeps the
 * old list until Reset() or the destructor puts it back. The single-feature helpers go through the
 * same parser.
 */
#include "base/test/scoped_feature_list.h"

#include <utility>

#include "base/check.h"

namespace base::test {

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::~ScopedFeatureList() {
  Reset();
}

void ScopedFeatureList::InitFromCommandLine(std::string_view enable_features,
                                            std::string_view disable_features) {
  CHECK(!init_called_) << "a scoped feature list is initialised once";
  init_called_ = true;
  // The old list is taken out first, both to save it and to make room for the new one.
  original_feature_list_ = FeatureList::ClearInstanceForTesting();
  auto feature_list = std::make_unique<FeatureList>();
  feature_list->InitFromCommandLine(enable_features, disable_features);
  FeatureList::SetInstance(std::move(feature_list));
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  InitFromCommandLine(feature.name, "");
}

void ScopedFeatureList::InitAndDisableFeature(const Feature& feature) {
  InitFromCommandLine("", feature.name);
}

void ScopedFeatureList::Reset() {
  if (!init_called_) {
    return;
  }
  // Clearing the flag makes a second Reset(), such as the destructor's, do nothing.
  init_called_ = false;
  FeatureList::ClearInstanceForTesting();
  FeatureList::RestoreInstanceForTesting(std::move(original_feature_list_));
}

}  // namespace base::test
