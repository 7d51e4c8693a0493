// Mirrors the platform's Profile: a browser context with its preferences, its
// kind (regular, guest, system) and its off-the-record profiles. An
// off-the-record profile belongs to its original (regular or guest) profile,
// shares its directory and is identified by an OTRProfileID; the incognito
// profile has the primary identifier "profile::primary_otr".
//
// Left out: profile keys, the profile's observers, and everything the platform
// hangs on a profile beyond what keyed services and preferences need.
#ifndef CHROME_BROWSER_PROFILES_PROFILE_H_
#define CHROME_BROWSER_PROFILES_PROFILE_H_

#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "content/public/browser/browser_context.h"

class PrefService;

class Profile : public content::BrowserContext {
 public:
  // Identifies one off-the-record profile of an original profile.
  class OTRProfileID {
   public:
    // The incognito profile's identifier.
    static const OTRProfileID& PrimaryID();
    // A new identifier for a non-primary off-the-record profile, unique in this
    // process: `profile_id_prefix` followed by a number.
    static OTRProfileID CreateUnique(const std::string& profile_id_prefix);
    static OTRProfileID CreateUniqueForTesting();

    OTRProfileID(const OTRProfileID&) = default;
    OTRProfileID& operator=(const OTRProfileID&) = default;

    bool IsPrimary() const;
    const std::string& ToString() const { return profile_id_; }

    bool operator==(const OTRProfileID& other) const = default;
    bool operator<(const OTRProfileID& other) const {
      return profile_id_ < other.profile_id_;
    }

   private:
    explicit OTRProfileID(std::string profile_id);

    std::string profile_id_;
  };

  // `otr_profile_id` is null for an original profile.
  explicit Profile(const OTRProfileID* otr_profile_id);
  ~Profile() override;

  static Profile* FromBrowserContext(content::BrowserContext* browser_context);

  virtual PrefService* GetPrefs() = 0;
  virtual const PrefService* GetPrefs() const = 0;

  // The profile itself when it is an original one.
  virtual Profile* GetOriginalProfile() = 0;
  virtual const Profile* GetOriginalProfile() const = 0;

  // The off-the-record profile `otr_profile_id` of this profile's original;
  // created when missing and `create_if_needed`, else null.
  virtual Profile* GetOffTheRecordProfile(const OTRProfileID& otr_profile_id,
                                          bool create_if_needed) = 0;
  virtual bool HasOffTheRecordProfile(const OTRProfileID& otr_profile_id) = 0;
  Profile* GetPrimaryOTRProfile(bool create_if_needed);
  bool HasPrimaryOTRProfile();

  // The off-the-record identifier; only for an off-the-record profile.
  const OTRProfileID& GetOTRProfileID() const;

  // content::BrowserContext:
  bool IsOffTheRecord() const final;

  bool IsPrimaryOTRProfile() const;
  bool IsIncognitoProfile() const;
  // An original profile that is neither the guest nor the system profile.
  bool IsRegularProfile() const;
  // True for the guest profile and its off-the-record profiles.
  virtual bool IsGuestSession() const = 0;
  // True for the system profile (the profile picker's) and its off-the-record
  // profiles.
  virtual bool IsSystemProfile() const = 0;

  // The last component of the profile's directory ("Default").
  base::FilePath GetBaseName() const;

 private:
  const std::optional<OTRProfileID> otr_profile_id_;
};

#endif  // CHROME_BROWSER_PROFILES_PROFILE_H_
