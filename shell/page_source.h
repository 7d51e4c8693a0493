// "page source [PATH]": what the blocked page's data source serves at
// chrome://zelk-internet-blocked/PATH in the selected tab's profile, through
// the same request path a renderer's fetch takes, so a test can load the page
// from the running browser's own bytes. PATH is a reference relative to the
// page's address ("strings.js", "?blockedUrl=...", or nothing for the page's
// own document); one that leaves the page's host is refused.
#ifndef SHELL_PAGE_SOURCE_H_
#define SHELL_PAGE_SOURCE_H_

#include <string_view>

namespace content {
class BrowserContext;
}

namespace zelk::shell {

class ShellOutput;

// Prints the answer as the result of `command_name`: "url", "mime_type",
// "size" and the bytes in "base64"; an error when the data source serves
// nothing there (no blocked page has been opened in the profile, or the
// file's resource is in no pack).
void PrintPageSource(ShellOutput* output,
                     std::string_view command_name,
                     content::BrowserContext* browser_context,
                     std::string_view path);

}  // namespace zelk::shell

#endif  // SHELL_PAGE_SOURCE_H_
