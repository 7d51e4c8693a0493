// Mirrors the platform's chrome_switches.h: the browser's command-line
// switches. Only the ones the stand-in reads are listed.
#ifndef CHROME_COMMON_CHROME_SWITCHES_H_
#define CHROME_COMMON_CHROME_SWITCHES_H_

namespace switches {

// Starts the browser in an incognito window.
inline constexpr char kIncognito[] = "incognito";

}  // namespace switches

#endif  // CHROME_COMMON_CHROME_SWITCHES_H_
