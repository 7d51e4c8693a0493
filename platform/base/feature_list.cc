/*
 * Keeps named on/off overrides in a map and answers whether a feature is on by looking there
 * first, then falling back to the feature's own default. The list is filled by
 * InitFromCommandLine() and then published by SetInstance() through one atomic pointer. The
 * release store pairs with the acquire loads, so a reader that sees the pointer also sees the
 * filled map. The map has no lock, so it must not change once other threads can read it.
 */
#include "base/feature_list.h"

#include <atomic>
#include <utility>

#include "base/check.h"
#include "base/strings/string_split.h"

namespace base {

namespace {

// Written at start-up before other threads exist (and by tests); read from any
// thread.
std::atomic<FeatureList*> g_feature_list{nullptr};

}  // namespace

FeatureList::FeatureList() = default;

FeatureList::~FeatureList() = default;

void FeatureList::InitFromCommandLine(std::string_view enable_features,
                                      std::string_view disable_features) {
  RegisterOverrides(enable_features, OVERRIDE_ENABLE_FEATURE);
  RegisterOverrides(disable_features, OVERRIDE_DISABLE_FEATURE);
}

bool FeatureList::IsFeatureOverridden(std::string_view name) const {
  return overrides_.find(name) != overrides_.end();
}

// static
bool FeatureList::IsEnabled(const Feature& feature) {
  const FeatureList* list = g_feature_list.load(std::memory_order_acquire);
  if (list) {
    const auto it = list->overrides_.find(std::string_view(feature.name));
    if (it != list->overrides_.end()) {
      return it->second == OVERRIDE_ENABLE_FEATURE;
    }
  }
  return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

// static
FeatureList* FeatureList::GetInstance() {
  return g_feature_list.load(std::memory_order_acquire);
}

// static
void FeatureList::SetInstance(std::unique_ptr<FeatureList> instance) {
  CHECK(instance);
  CHECK(!g_feature_list.load(std::memory_order_acquire))
      << "the feature list is already set";
  // The raw pointer owns the list from here on; ClearInstanceForTesting() is what turns it back
  // into a unique_ptr.
  g_feature_list.store(instance.release(), std::memory_order_release);
}

// static
std::unique_ptr<FeatureList> FeatureList::ClearInstanceForTesting() {
  return std::unique_ptr<FeatureList>(
      g_feature_list.exchange(nullptr, std::memory_order_acq_rel));
}

// static
void FeatureList::RestoreInstanceForTesting(
    std::unique_ptr<FeatureList> instance) {
  CHECK(!g_feature_list.load(std::memory_order_acquire));
  // Null is accepted here, unlike in SetInstance(), because ClearInstanceForTesting() returns null
  // when no list was installed.
  g_feature_list.store(instance.release(), std::memory_order_release);
}

void FeatureList::RegisterOverrides(std::string_view names,
                                    OverrideState state) {
  for (const std::string& name :
       SplitString(names, ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY)) {
    // emplace() leaves an existing entry alone, so the order of the two calls in
    // InitFromCommandLine() decides which list wins.
    overrides_.emplace(name, state);
  }
}

}  // namespace base
