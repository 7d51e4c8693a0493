// Mirrors the platform's base::Feature and base::FeatureList: a feature is a
// named switch with a default state, and FeatureList::IsEnabled answers that
// default unless the process overrides it. Only overrides set through
// base::test::ScopedFeatureList exist here; left out: field trials, feature
// parameters, and the "enable-features"/"disable-features" switches.
#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

namespace base {

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

struct Feature {
  const char* const name;
  const FeatureState default_state;
};

class FeatureList {
 public:
  // The feature's override when there is one, else its default. Features are
  // told apart by name, as in the platform.
  static bool IsEnabled(const Feature& feature);
};

}  // namespace base

#define BASE_DECLARE_FEATURE(kFeature) extern const base::Feature kFeature
#define BASE_FEATURE(kFeature, name, default_state) \
  const base::Feature kFeature {                    \
    name, default_state                             \
  }

#endif  // BASE_FEATURE_LIST_H_
