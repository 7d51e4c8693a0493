// Mirrors the platform's IncognitoModePrefs: the profile preference
// "incognito.mode_availability" and the decisions built on it (whether a start
// opens in incognito, whether later windows must, whether a profile offers
// incognito at all). The preference itself is registered with the profile's
// others by chrome::RegisterProfilePrefs. Left out: the platform's
// parental-controls checks.
#ifndef CHROME_BROWSER_PREFS_INCOGNITO_MODE_PREFS_H_
#define CHROME_BROWSER_PREFS_INCOGNITO_MODE_PREFS_H_

class PrefService;
class Profile;

namespace base {
class CommandLine;
}

class IncognitoModePrefs {
 public:
  enum class Availability {
    kEnabled = 0,
    kDisabled = 1,
    kForced = 2,
    kNumTypes = 3,
  };

  IncognitoModePrefs() = delete;

  // The preference's value; a value outside the three is read as kEnabled.
  static Availability GetAvailability(const PrefService* prefs);
  static void SetAvailability(PrefService* prefs, Availability availability);
  // False for a value outside the three.
  static bool IntToAvailability(int in_value, Availability* out_value);

  // Whether the first window of a start opens in incognito: asked for by the
  // "incognito" switch or forced, and not disabled.
  static bool ShouldLaunchIncognito(const base::CommandLine& command_line,
                                    const PrefService* prefs);
  // Whether a later window of a regular profile opens in incognito: forced.
  static bool ShouldOpenSubsequentBrowsersInIncognito(
      const base::CommandLine& command_line,
      const PrefService* prefs);
  // Whether incognito is offered for `profile` at all.
  static bool IsIncognitoAllowed(Profile* profile);
};

#endif  // CHROME_BROWSER_PREFS_INCOGNITO_MODE_PREFS_H_
