// Mirrors the platform's url/url_constants.h: the scheme names and a few
// fixed URL texts the browser compares against. Leaves out the schemes no
// caller here uses.
#ifndef URL_URL_CONSTANTS_H_
#define URL_URL_CONSTANTS_H_

namespace url {

inline constexpr char kAboutBlankURL[] = "about:blank";
inline constexpr char kAboutScheme[] = "about";
inline constexpr char kBlobScheme[] = "blob";
inline constexpr char kDataScheme[] = "data";
inline constexpr char kFileScheme[] = "file";
inline constexpr char kFtpScheme[] = "ftp";
inline constexpr char kHttpScheme[] = "http";
inline constexpr char kHttpsScheme[] = "https";
inline constexpr char kJavaScriptScheme[] = "javascript";
inline constexpr char kWsScheme[] = "ws";
inline constexpr char kWssScheme[] = "wss";

// Used to join a scheme to the rest of a standard URL.
inline constexpr char kStandardSchemeSeparator[] = "://";

}  // namespace url

#endif  // URL_URL_CONSTANTS_H_
