#include "chrome/browser/search/search.h"

#include <optional>
#include <string>

#include "chrome/browser/profiles/profile.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace search {

NewTabURLDetails::NewTabURLDetails(const GURL& url, NewTabURLState state)
    : url(url), state(state) {}

NewTabURLDetails::NewTabURLDetails(const NewTabURLDetails&) = default;
NewTabURLDetails& NewTabURLDetails::operator=(const NewTabURLDetails&) =
    default;
NewTabURLDetails::~NewTabURLDetails() = default;

// static
NewTabURLDetails NewTabURLDetails::ForProfile(Profile* profile) {
  // Incognito and guest profiles have their own new-tab page.
  if (profile && (profile->IsGuestSession() || profile->IsOffTheRecord())) {
    return NewTabURLDetails(GURL(), NEW_TAB_URL_INCOGNITO);
  }

  // Zelk: a profile with a configuration opens the new-tab page that the
  // configuration names, as it is; anything else leaves the platform's rules.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile)) {
    const std::optional<std::string> configured =
        config->cached_new_tab_page_url();
    const GURL configured_url(configured.value_or(std::string()));
    if (configured_url.is_valid()) {
      return NewTabURLDetails(configured_url, NEW_TAB_URL_VALID);
    }
  }

  const GURL local_url(kChromeUINewTabPageURL);
  if (!profile) {
    return NewTabURLDetails(local_url, NEW_TAB_URL_BAD);
  }
  // The default search provider's new-tab page is the platform's own.
  return NewTabURLDetails(local_url, NEW_TAB_URL_VALID);
}

GURL GetNewTabPageURL(Profile* profile) {
  return NewTabURLDetails::ForProfile(profile).url;
}

}  // namespace search
