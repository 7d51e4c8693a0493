/*
 * Answers a request for one resource of the blocked page. The path is resolved against the page's
 * address and must stay on its scheme and host; then the resource is fetched for the given browser
 * context and printed in base64. The fields are gathered along the way, so an error carries those
 * known by then: "path" alone for a refused path, "path" and "url" for a resource that is not
 * served.
 */
#include "shell/page_source.h"

#include <optional>
#include <string>

#include "base/base64.h"
#include "base/values.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "shell/shell_output.h"
#include "url/gurl.h"
#include "zelk/internet_blocked_url.h"

namespace zelk::shell {

void PrintPageSource(ShellOutput* output,
                     std::string_view command_name,
                     content::BrowserContext* browser_context,
                     std::string_view path) {
  const GURL page(kZelkInternetBlockedURL);
  const GURL url = page.Resolve(path);
  base::Value::Dict fields;
  fields.Set("path", path);
  if (!url.is_valid() || url.scheme_piece() != page.scheme_piece() ||
      url.host_piece() != page.host_piece() || url.has_port() ||
      url.has_username() || url.has_password()) {
    std::string error = "\"";
    error.append(path).append("\" is no path of ").append(page.spec());
    output->PrintError(command_name, error, std::move(fields));
    return;
  }
  fields.Set("url", url.spec());
  const std::optional<content::WebUIResource> served =
      content::FetchWebUIResource(browser_context, url);
  if (!served) {
    output->PrintError(command_name,
                       url.spec() +
                           " is not served (no blocked page has been opened "
                           "in this profile, or its resource is in no pack; "
                           "the log says which)",
                       std::move(fields));
    return;
  }
  fields.Set("mime_type", served->mime_type);
  // Counts the raw bytes, not the longer base64 text: 3 bytes print as 4 characters.
  fields.Set("size", static_cast<int>(served->data.size()));
  fields.Set("base64", base::Base64Encode(served->data));
  output->PrintResult(command_name, std::move(fields));
}

}  // namespace zelk::shell
