// Mirrors the platform's content::WebUIConfig and
// content::DefaultWebUIConfig<T>: the registration of one WebUI page by scheme
// and host, with the test whether the page is enabled for a browser context and
// the factory of its controller. DefaultWebUIConfig<T> is enabled everywhere
// and creates T from the page's WebUI (and its URL, when T's constructor takes
// it). Left out: the about: URL and the chrome-untrusted specifics.
#ifndef CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
#define CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class GURL;

namespace content {

class BrowserContext;
class WebUI;
class WebUIController;

class WebUIConfig {
 public:
  WebUIConfig(std::string_view scheme, std::string_view host);
  WebUIConfig(const WebUIConfig&) = delete;
  WebUIConfig& operator=(const WebUIConfig&) = delete;
  virtual ~WebUIConfig();

  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }

  // True when the page may load for `browser_context`; the default allows every
  // context.
  virtual bool IsWebUIEnabled(BrowserContext* browser_context);

  // The controller of a page at `url`, about to commit with `web_ui`.
  virtual std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) = 0;

 private:
  const std::string scheme_;
  const std::string host_;
};

template <typename T>
class DefaultWebUIConfig : public WebUIConfig {
 public:
  DefaultWebUIConfig(std::string_view scheme, std::string_view host)
      : WebUIConfig(scheme, host) {}

  std::unique_ptr<WebUIController> CreateWebUIController(
      WebUI* web_ui,
      const GURL& url) override {
    static_assert(!(std::is_constructible_v<T, WebUI*> &&
                    std::is_constructible_v<T, WebUI*, const GURL&>),
                  "the controller's constructor must take either the WebUI "
                  "or the WebUI and the URL, not both");
    if constexpr (std::is_constructible_v<T, WebUI*, const GURL&>) {
      return std::make_unique<T>(web_ui, url);
    } else {
      return std::make_unique<T>(web_ui);
    }
  }
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEBUI_CONFIG_H_
