// Mirrors the platform's features of the new-tab page's compose box and its
// tools. Defaults, in the stand-in: every one enabled except
// kNtpComposeboxContextMenuMultiTabSelection. Left out: their field-trial
// parameters.
#ifndef CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_COMPOSEBOX_FEATURES_H_
#define CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_COMPOSEBOX_FEATURES_H_

#include "base/feature_list.h"

namespace ntp_features {

// The compose box in the new-tab page's search box.
BASE_DECLARE_FEATURE(kNtpComposebox);
// Its deep-search and create-image tools.
BASE_DECLARE_FEATURE(kNtpComposeboxDeepSearch);
BASE_DECLARE_FEATURE(kNtpComposeboxCreateImage);
// Its context menu, the tab previews in it and choosing several tabs there.
BASE_DECLARE_FEATURE(kNtpComposeboxContextMenu);
BASE_DECLARE_FEATURE(kNtpComposeboxContextMenuTabPreviews);
BASE_DECLARE_FEATURE(kNtpComposeboxContextMenuMultiTabSelection);
// The action chips under the search box.
BASE_DECLARE_FEATURE(kNtpActionChips);

}  // namespace ntp_features

#endif  // CHROME_BROWSER_UI_WEBUI_NEW_TAB_PAGE_NTP_COMPOSEBOX_FEATURES_H_
