/*
 * Builds and recognises the blocked page's address: one function writes the blocked URL into the
 * query, the other compares only scheme and host, so path and query are ignored.
 */
#include "zelk/internet_blocked_url.h"

#include "content/public/common/url_constants.h"
#include "net/base/url_util.h"
#include "url/gurl.h"

namespace zelk {

GURL GetInternetBlockedPageURL(const GURL& blocked_url) {
  return net::AppendQueryParameter(GURL(kZelkInternetBlockedURL),
                                   kBlockedUrlQueryParameter,
                                   blocked_url.possibly_invalid_spec());
}

bool IsInternetBlockedPageURL(const GURL& url) {
  return url.SchemeIs(content::kChromeUIScheme) &&
         url.host_piece() == kZelkInternetBlockedHost;
}

}  // namespace zelk
