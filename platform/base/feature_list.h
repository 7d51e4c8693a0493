// Mirrors the platform's base/feature_list.h: named features with a default
// state (BASE_DECLARE_FEATURE, BASE_FEATURE), and the process's FeatureList,
// which overrides them from the comma-separated lists of the switches
// "enable-features" and "disable-features". Start-up installs the instance
// before the browser's threads exist; until then a feature has its default
// state. Left out: field trials and their parameters ("Name<Trial",
// "Name:param/value"), the "*" default marker, the checks against reading a
// feature before the list exists, and passing the lists to child processes.
#ifndef BASE_FEATURE_LIST_H_
#define BASE_FEATURE_LIST_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace base {

enum FeatureState {
  FEATURE_DISABLED_BY_DEFAULT,
  FEATURE_ENABLED_BY_DEFAULT,
};

struct Feature {
  constexpr Feature(const char* name, FeatureState default_state)
      : name(name), default_state(default_state) {}
  Feature(const Feature&) = delete;
  Feature& operator=(const Feature&) = delete;

  // The name the switches use, unique across the process.
  const char* const name;
  const FeatureState default_state;
};

#define BASE_DECLARE_FEATURE(kFeature) extern const base::Feature kFeature
#define BASE_FEATURE(kFeature, name, default_state) \
  constinit const base::Feature kFeature(name, default_state)

class FeatureList {
 public:
  FeatureList();
  FeatureList(const FeatureList&) = delete;
  FeatureList& operator=(const FeatureList&) = delete;
  ~FeatureList();

  // Takes the two comma-separated lists of feature names (surrounding
  // whitespace and empty entries are ignored). The enable list is read first
  // and the first override of a name wins, so a feature named in both lists
  // is on. Names of features nobody defines are kept and do nothing.
  void InitFromCommandLine(std::string_view enable_features,
                           std::string_view disable_features);

  bool IsFeatureOverridden(std::string_view name) const;

  // The feature's state: its override in the process's list, else its
  // default.
  static bool IsEnabled(const Feature& feature);

  // The process's list, or null before start-up installs one.
  static FeatureList* GetInstance();
  // Installs the process's list; there may be only one.
  static void SetInstance(std::unique_ptr<FeatureList> instance);
  // Removes the process's list (null when there was none) so a test can put
  // its own in place, and gives it back afterwards.
  static std::unique_ptr<FeatureList> ClearInstanceForTesting();
  static void RestoreInstanceForTesting(std::unique_ptr<FeatureList> instance);

 private:
  enum OverrideState {
    OVERRIDE_DISABLE_FEATURE,
    OVERRIDE_ENABLE_FEATURE,
  };

  void RegisterOverrides(std::string_view names, OverrideState state);

  std::map<std::string, OverrideState, std::less<>> overrides_;
};

}  // namespace base

#endif  // BASE_FEATURE_LIST_H_
