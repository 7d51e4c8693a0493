// Mirrors the part of the platform's developerPrivate API that builds the
// extensions page's profile information ("developerPrivate.ProfileInfo"),
// which the page receives from "developerPrivate.getProfileConfiguration" and
// the event "developerPrivate.onProfileStateChanged": six booleans in the
// record's order. The stand-in's profiles are never child accounts and have
// no manifest-version-2 deprecation notice, so those two are false. Left out:
// the API's functions and events themselves, and the page.
#ifndef CHROME_BROWSER_EXTENSIONS_API_DEVELOPER_PRIVATE_DEVELOPER_PRIVATE_API_H_
#define CHROME_BROWSER_EXTENSIONS_API_DEVELOPER_PRIVATE_DEVELOPER_PRIVATE_API_H_

#include <string_view>
#include <utility>
#include <vector>

class Profile;

namespace extensions {

namespace api::developer_private {

struct ProfileInfo {
  bool can_load_unpacked = false;
  bool in_developer_mode = false;
  bool is_developer_mode_controlled_by_policy = false;
  bool is_incognito_available = false;
  bool is_child_account = false;
  bool is_mv2_deprecation_notice_dismissed = false;

  // The record's fields by their page names, in the record's order.
  std::vector<std::pair<std::string_view, bool>> Fields() const;
};

}  // namespace api::developer_private

// The profile information the extensions page shows for `profile`.
api::developer_private::ProfileInfo DeveloperProfileInfoBuilder(
    Profile* profile);

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_API_DEVELOPER_PRIVATE_DEVELOPER_PRIVATE_API_H_
