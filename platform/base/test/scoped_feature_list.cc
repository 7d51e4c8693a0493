#include "base/test/scoped_feature_list.h"

#include "base/check.h"
#include "base/feature_list_overrides.h"

namespace base::test {

ScopedFeatureList::ScopedFeatureList() = default;

ScopedFeatureList::~ScopedFeatureList() {
  if (saved_) {
    internal::FeatureOverrides() = std::move(*saved_);
  }
}

void ScopedFeatureList::InitWithFeatures(
    const std::vector<Feature>& enabled_features,
    const std::vector<Feature>& disabled_features) {
  CHECK(!saved_) << "a ScopedFeatureList is initialised once";
  std::map<std::string, bool>& overrides = internal::FeatureOverrides();
  saved_ = overrides;
  for (const Feature& feature : enabled_features) {
    overrides[feature.name] = true;
  }
  for (const Feature& feature : disabled_features) {
    overrides[feature.name] = false;
  }
}

void ScopedFeatureList::InitAndEnableFeature(const Feature& feature) {
  InitWithFeatures({feature}, {});
}

void ScopedFeatureList::InitAndDisableFeature(const Feature& feature) {
  InitWithFeatures({}, {feature});
}

}  // namespace base::test
