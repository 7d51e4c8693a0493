// The settings About section's developer-tools password: a password valid for
// today or yesterday enables developer tools for the page's profile for as
// long as that profile's configuration lives. UI thread only.
#ifndef ZELK_ABOUT_DEVTOOLS_PASSWORD_H_
#define ZELK_ABOUT_DEVTOOLS_PASSWORD_H_

#include <string_view>

class Profile;

namespace zelk {

// True when `password` was valid and `profile` has a configuration, which now
// allows developer tools for the session. A wrong password is not logged.
bool EnableDevToolsWithAboutPagePassword(Profile* profile,
                                         std::string_view password);

}  // namespace zelk

#endif  // ZELK_ABOUT_DEVTOOLS_PASSWORD_H_
