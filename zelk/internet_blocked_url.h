// The address of the blocked page, "chrome://zelk-internet-blocked/", as the
// throttle and the reloader build it and as the reloader recognises it.
#ifndef ZELK_INTERNET_BLOCKED_URL_H_
#define ZELK_INTERNET_BLOCKED_URL_H_

class GURL;

namespace zelk {

inline constexpr char kZelkInternetBlockedHost[] = "zelk-internet-blocked";
inline constexpr char kZelkInternetBlockedURL[] =
    "chrome://zelk-internet-blocked/";
// The query parameter that hands the blocked URL to the page.
inline constexpr char kBlockedUrlQueryParameter[] = "blockedUrl";

// "chrome://zelk-internet-blocked/?blockedUrl=" + the text of `blocked_url`,
// escaped as a query value.
GURL GetInternetBlockedPageURL(const GURL& blocked_url);

// True when `url` shows the blocked page: scheme "chrome", host exactly
// "zelk-internet-blocked".
bool IsInternetBlockedPageURL(const GURL& url);

}  // namespace zelk

#endif  // ZELK_INTERNET_BLOCKED_URL_H_
