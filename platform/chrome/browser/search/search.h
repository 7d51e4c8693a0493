// Mirrors the platform's new-tab URL lookup of chrome/browser/search: which URL
// a profile's new-tab page resolves to, with the state of that answer. An
// off-the-record or guest profile has its own incognito page (an empty URL).
// The platform otherwise asks the default search provider for its new-tab page
// and checks it (secure scheme, supervised-user filter); the stand-in has no
// search providers, so the answer is the platform's own page,
// "chrome://new-tab-page/", as the platform gives it for its default provider.
// Left out: instant and search-provider logic, URL rewriting.
#ifndef CHROME_BROWSER_SEARCH_SEARCH_H_
#define CHROME_BROWSER_SEARCH_SEARCH_H_

#include "url/gurl.h"

class Profile;

namespace search {

inline constexpr char kChromeUINewTabPageURL[] = "chrome://new-tab-page/";

enum NewTabURLState {
  // The URL is usable as the new-tab page.
  NEW_TAB_URL_VALID = 0,
  // No search provider could give one.
  NEW_TAB_URL_BAD = 1,
  // The profile shows the incognito new-tab page.
  NEW_TAB_URL_INCOGNITO = 2,
  // The provider's URL is not valid.
  NEW_TAB_URL_NOT_SET = 3,
  // The provider's URL is not secure.
  NEW_TAB_URL_INSECURE = 4,
  // The provider's URL is blocked for the supervised user.
  NEW_TAB_URL_BLOCKED = 6,
};

struct NewTabURLDetails {
  NewTabURLDetails(const GURL& url, NewTabURLState state);
  NewTabURLDetails(const NewTabURLDetails&);
  NewTabURLDetails& operator=(const NewTabURLDetails&);
  ~NewTabURLDetails();

  static NewTabURLDetails ForProfile(Profile* profile);

  GURL url;
  NewTabURLState state;
};

// The URL a new tab of `profile` opens.
GURL GetNewTabPageURL(Profile* profile);

}  // namespace search

#endif  // CHROME_BROWSER_SEARCH_SEARCH_H_
