/*
 * Defines the new-tab page's compose-box features, each with its default state. The quoted name is
 * what command-line and field-trial overrides match, so changing one detaches the overrides that
 * use it.
 */
#include "chrome/browser/ui/webui/new_tab_page/ntp_composebox_features.h"

namespace ntp_features {

BASE_FEATURE(kNtpComposebox, "NtpComposebox", base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kNtpComposeboxDeepSearch,
             "NtpComposeboxDeepSearch",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kNtpComposeboxCreateImage,
             "NtpComposeboxCreateImage",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kNtpComposeboxContextMenu,
             "NtpComposeboxContextMenu",
             base::FEATURE_ENABLED_BY_DEFAULT);
BASE_FEATURE(kNtpComposeboxContextMenuTabPreviews,
             "NtpComposeboxContextMenuTabPreviews",
             base::FEATURE_ENABLED_BY_DEFAULT);
// Off unless overridden, so the page is normally told that several tabs cannot be chosen.
BASE_FEATURE(kNtpComposeboxContextMenuMultiTabSelection,
             "NtpComposeboxContextMenuMultiTabSelection",
             base::FEATURE_DISABLED_BY_DEFAULT);
BASE_FEATURE(kNtpActionChips,
             "NtpActionChips",
             base::FEATURE_ENABLED_BY_DEFAULT);

}  // namespace ntp_features
