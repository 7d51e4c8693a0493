/*
 * Builds the one process-wide client on first use and lets tests swap the browser client it points
 * to.
 */
#include "content/public/common/content_client.h"

#include "base/no_destructor.h"

namespace content {

ContentClient::ContentClient() = default;
ContentClient::~ContentClient() = default;

ContentClient* GetContentClient() {
  // NoDestructor skips the destructor at process exit, so the returned pointer stays valid through
  // shutdown.
  static base::NoDestructor<ContentClient> client;
  return client.get();
}

ContentBrowserClient* SetBrowserClientForTesting(
    ContentBrowserClient* browser) {
  ContentBrowserClient* previous = GetContentClient()->browser();
  GetContentClient()->set_browser(browser);
  return previous;
}

}  // namespace content
