// Mirrors the platform's extensions/common/manifest_constants.h: the manifest
// keys and the parse errors that the stand-in reads and reports.
#ifndef EXTENSIONS_COMMON_MANIFEST_CONSTANTS_H_
#define EXTENSIONS_COMMON_MANIFEST_CONSTANTS_H_

namespace extensions {

namespace manifest_keys {

inline constexpr char kAction[] = "action";
inline constexpr char kApp[] = "app";
inline constexpr char kBackground[] = "background";
inline constexpr char kBackgroundServiceWorkerScript[] = "service_worker";
inline constexpr char kBrowserAction[] = "browser_action";
inline constexpr char kDescription[] = "description";
inline constexpr char kManifestVersion[] = "manifest_version";
inline constexpr char kName[] = "name";
inline constexpr char kVersion[] = "version";
// The platform derives an extension's identifier from its public key ("key").
// The stand-in cannot reproduce a given identifier from a key, so a manifest
// may state it here instead (32 letters a-p).
inline constexpr char kStandInId[] = "id";

}  // namespace manifest_keys

namespace manifest_errors {

inline constexpr char kInvalidBackgroundServiceWorkerScript[] =
    "Invalid value for 'background.service_worker'.";
inline constexpr char kInvalidDescription[] =
    "Invalid value for 'description'.";
inline constexpr char kInvalidId[] = "Invalid value for 'id'.";
inline constexpr char kInvalidManifestVersion[] =
    "Invalid value for 'manifest_version'. Must be an integer 2 or 3.";
inline constexpr char kInvalidName[] =
    "Required value 'name' is missing or invalid.";
inline constexpr char kInvalidVersion[] =
    "Required value 'version' is missing or invalid. It must be between 1-4 "
    "dot-separated "
    "integers each between 0 and 65536.";

}  // namespace manifest_errors

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_MANIFEST_CONSTANTS_H_
