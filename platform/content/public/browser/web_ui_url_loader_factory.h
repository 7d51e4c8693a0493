// Mirrors where the platform serves chrome:// documents and their files: the
// WebUI URL loader factory, which answers from the browser context's WebUI data
// sources. The stand-in has no URL loaders: FetchWebUIResource answers one URL
// at once, with the bytes and the MIME type the platform would serve (text
// types carry "; charset=utf-8"). Left out: the URL loader factory itself,
// headers and range requests.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_URL_LOADER_FACTORY_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_URL_LOADER_FACTORY_H_

#include <optional>
#include <string>

class GURL;

namespace content {

class BrowserContext;

struct WebUIResource {
  std::string data;
  std::string mime_type;
};

// What `browser_context` serves at the chrome:// `url`; none when no data
// source of the context serves the URL's host, or the source has nothing for
// its path.
std::optional<WebUIResource> FetchWebUIResource(BrowserContext* browser_context,
                                                const GURL& url);

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_URL_LOADER_FACTORY_H_
