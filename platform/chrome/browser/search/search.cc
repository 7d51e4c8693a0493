#include "chrome/browser/search/search.h"

#include "chrome/browser/profiles/profile.h"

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
