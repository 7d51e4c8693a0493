// Mirrors the platform's policy_pref_names.h: preferences that policies set.
// Only the ones the stand-in reads are listed.
#ifndef COMPONENTS_POLICY_CORE_COMMON_POLICY_PREF_NAMES_H_
#define COMPONENTS_POLICY_CORE_COMMON_POLICY_PREF_NAMES_H_

namespace policy::policy_prefs {

// An integer of the profile's preferences: 0 incognito available, 1 disabled,
// 2 forced (see IncognitoModePrefs).
inline constexpr char kIncognitoModeAvailability[] =
    "incognito.mode_availability";

}  // namespace policy::policy_prefs

#endif  // COMPONENTS_POLICY_CORE_COMMON_POLICY_PREF_NAMES_H_
