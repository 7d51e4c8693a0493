// Mirrors the platform's base/base_switches.h: the switches that base itself
// reads. Only the two feature lists.
#ifndef BASE_BASE_SWITCHES_H_
#define BASE_BASE_SWITCHES_H_

namespace switches {

// Comma-separated names of features to turn on or off for the process.
inline constexpr char kEnableFeatures[] = "enable-features";
inline constexpr char kDisableFeatures[] = "disable-features";

}  // namespace switches

#endif  // BASE_BASE_SWITCHES_H_
