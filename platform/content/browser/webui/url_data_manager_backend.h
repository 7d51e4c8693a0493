// Mirrors the platform's content::URLDataManagerBackend: the WebUI data sources
// of one browser context by name (the host they serve), kept as the context's
// user data. A source added under a name in use replaces the old one, which is
// destroyed by a task posted to the current sequence, so a pointer to it stays
// valid until the current task ends.
#ifndef CONTENT_BROWSER_WEBUI_URL_DATA_MANAGER_BACKEND_H_
#define CONTENT_BROWSER_WEBUI_URL_DATA_MANAGER_BACKEND_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/supports_user_data.h"

namespace content {

class BrowserContext;
class WebUIDataSourceImpl;

class URLDataManagerBackend : public base::SupportsUserData::Data {
 public:
  URLDataManagerBackend();
  URLDataManagerBackend(const URLDataManagerBackend&) = delete;
  URLDataManagerBackend& operator=(const URLDataManagerBackend&) = delete;
  ~URLDataManagerBackend() override;

  // The context's backend, created on first use.
  static URLDataManagerBackend* GetForBrowserContext(BrowserContext* context);

  void AddDataSource(std::unique_ptr<WebUIDataSourceImpl> source);
  // The source of `source_name`, or null.
  WebUIDataSourceImpl* GetDataSource(std::string_view source_name);

 private:
  std::map<std::string, std::unique_ptr<WebUIDataSourceImpl>, std::less<>>
      data_sources_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEBUI_URL_DATA_MANAGER_BACKEND_H_
