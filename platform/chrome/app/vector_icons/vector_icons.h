// Mirrors the platform's generated chrome/app/vector_icons/vector_icons.h:
// the browser's menu icons. The stand-in only names them; the platform draws
// each from its own icon file.
#ifndef CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_
#define CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_

#include "ui/gfx/vector_icon_types.h"

// Being inline and constexpr, each icon is a single object shared by all sources that include this
// header, so its address is the same everywhere, and it is initialised at compile time, which
// makes it usable even while other globals are still being set up. The only initialiser is the
// constant's own name as text, so renaming an icon means changing both places.
inline constexpr gfx::VectorIcon kNewTabRefreshIcon{"kNewTabRefreshIcon"};
inline constexpr gfx::VectorIcon kNewWindowIcon{"kNewWindowIcon"};
inline constexpr gfx::VectorIcon kIncognitoRefreshMenuIcon{
    "kIncognitoRefreshMenuIcon"};
inline constexpr gfx::VectorIcon kPrintMenuIcon{"kPrintMenuIcon"};
inline constexpr gfx::VectorIcon kSearchChromeRefreshIcon{
    "kSearchChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kTranslateIcon{"kTranslateIcon"};
inline constexpr gfx::VectorIcon kFileSaveChromeRefreshIcon{
    "kFileSaveChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kCastChromeRefreshIcon{
    "kCastChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kLinkChromeRefreshIcon{
    "kLinkChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kDevicesChromeRefreshIcon{
    "kDevicesChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kQrCodeChromeRefreshIcon{
    "kQrCodeChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kSharingHubScreenshotIcon{
    "kSharingHubScreenshotIcon"};
inline constexpr gfx::VectorIcon kInstallDesktopChromeRefreshIcon{
    "kInstallDesktopChromeRefreshIcon"};
inline constexpr gfx::VectorIcon kEditChromeRefreshIcon{
    "kEditChromeRefreshIcon"};
// The endings vary between MenuIcon, RefreshIcon, ChromeRefreshIcon and plain Icon, so a name
// cannot be derived from its neighbours and has to be copied exactly.
inline constexpr gfx::VectorIcon kMoreToolsMenuIcon{"kMoreToolsMenuIcon"};
inline constexpr gfx::VectorIcon kTrashCanRefreshIcon{"kTrashCanRefreshIcon"};
inline constexpr gfx::VectorIcon kTaskManagerIcon{"kTaskManagerIcon"};
inline constexpr gfx::VectorIcon kDeveloperToolsIcon{"kDeveloperToolsIcon"};
inline constexpr gfx::VectorIcon kHelpMenuIcon{"kHelpMenuIcon"};
inline constexpr gfx::VectorIcon kInfoRefreshIcon{"kInfoRefreshIcon"};
inline constexpr gfx::VectorIcon kSettingsMenuIcon{"kSettingsMenuIcon"};
inline constexpr gfx::VectorIcon kExitMenuIcon{"kExitMenuIcon"};

#endif  // CHROME_APP_VECTOR_ICONS_VECTOR_ICONS_H_
