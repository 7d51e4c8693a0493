// Mirrors the platform's content/public/common/url_constants.h: the schemes
// the content layer adds to the standard ones. Leaves out the content
// layer's internal URLs and the schemes no caller here uses.
#ifndef CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_
#define CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_

namespace content {

inline constexpr char kChromeDevToolsScheme[] = "devtools";
inline constexpr char kChromeUIScheme[] = "chrome";

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_URL_CONSTANTS_H_
