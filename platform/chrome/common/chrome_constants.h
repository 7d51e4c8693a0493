// Mirrors the platform's chrome_constants.h: fixed names of the browser. Only
// the profile folders of the two special profile kinds are listed.
#ifndef CHROME_COMMON_CHROME_CONSTANTS_H_
#define CHROME_COMMON_CHROME_CONSTANTS_H_

namespace chrome {

// The guest profile's folder in the user data directory.
inline constexpr char kGuestProfileDir[] = "Guest Profile";
// The system profile's folder (the profile picker's, which opens no browser).
inline constexpr char kSystemProfileDir[] = "System Profile";

}  // namespace chrome

#endif  // CHROME_COMMON_CHROME_CONSTANTS_H_
