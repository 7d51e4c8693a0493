// Mirrors the platform's content::WebUIDataSource: the files and load-time
// values that one chrome:// host serves to its pages, created for a browser
// context and owned by the context's data manager. A path maps to a data
// resource of the shared resource bundle; any other path (the page's own
// address with whatever query, for instance) gets the default resource when one
// is set. With UseStringsJs the path "strings.js" serves the platform's
// load_time_data.js followed by "loadTimeData.data = <the load-time values as
// JSON>;\n". Adding a source with the name of one the context has replaces it;
// the replaced source stays valid until the current task ends. Left out:
// request filters, content-security-policy overrides, the module form of
// strings.js, the platform's default load-time values (font, language) and
// WebUIDataSource::Update.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
#define CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/base/webui/resource_path.h"

namespace content {

class BrowserContext;

class WebUIDataSource {
 public:
  virtual ~WebUIDataSource() = default;

  // Creates the source `source_name` (the host it serves) for
  // `browser_context`, which owns it.
  static WebUIDataSource* CreateAndAdd(BrowserContext* browser_context,
                                       std::string_view source_name);

  // Load-time values.
  virtual void AddString(std::string_view name, std::u16string_view value) = 0;
  virtual void AddString(std::string_view name, std::string_view value) = 0;
  // The localized message `ids` of the shared resource bundle.
  virtual void AddLocalizedString(std::string_view name, int ids) = 0;
  virtual void AddBoolean(std::string_view name, bool value) = 0;
  virtual void AddInteger(std::string_view name, int32_t value) = 0;

  // Serves "strings.js".
  virtual void UseStringsJs() = 0;

  virtual void AddResourcePath(std::string_view path, int resource_id) = 0;
  virtual void AddResourcePaths(std::span<const webui::ResourcePath> paths) = 0;
  virtual void SetDefaultResource(int resource_id) = 0;

  virtual std::string GetSource() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_UI_DATA_SOURCE_H_
