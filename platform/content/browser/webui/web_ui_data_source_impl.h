// Mirrors the platform's content::WebUIDataSourceImpl: what one chrome:// host
// serves: resource paths, a default resource, and the load-time values behind
// "strings.js".
#ifndef CONTENT_BROWSER_WEBUI_WEB_UI_DATA_SOURCE_IMPL_H_
#define CONTENT_BROWSER_WEBUI_WEB_UI_DATA_SOURCE_IMPL_H_

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/values.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/browser/web_ui_url_loader_factory.h"

namespace content {

class WebUIDataSourceImpl : public WebUIDataSource {
 public:
  explicit WebUIDataSourceImpl(std::string_view source_name);
  WebUIDataSourceImpl(const WebUIDataSourceImpl&) = delete;
  WebUIDataSourceImpl& operator=(const WebUIDataSourceImpl&) = delete;
  ~WebUIDataSourceImpl() override;

  // What the source serves at `path` (the URL's path without its leading "/",
  // with or without the query); none when nothing is served there.
  std::optional<WebUIResource> StartDataRequest(std::string_view path) const;

  // The load-time values, in the form "strings.js" writes them.
  const base::Value::Dict& GetLocalizedStrings() const {
    return localized_strings_;
  }

  // WebUIDataSource:
  void AddString(std::string_view name, std::u16string_view value) override;
  void AddString(std::string_view name, std::string_view value) override;
  void AddLocalizedString(std::string_view name, int ids) override;
  void AddBoolean(std::string_view name, bool value) override;
  void AddInteger(std::string_view name, int32_t value) override;
  void UseStringsJs() override;
  void AddResourcePath(std::string_view path, int resource_id) override;
  void AddResourcePaths(std::span<const webui::ResourcePath> paths) override;
  void SetDefaultResource(int resource_id) override;
  std::string GetSource() override;

 private:
  const std::string source_name_;
  base::Value::Dict localized_strings_;
  bool use_strings_js_ = false;
  std::map<std::string, int, std::less<>> path_to_resource_id_;
  int default_resource_ = -1;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEBUI_WEB_UI_DATA_SOURCE_IMPL_H_
