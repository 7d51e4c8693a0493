// Mirrors the platform's content::ContentClient: the embedder's clients for the
// content layer, process-wide, reached through GetContentClient(). Only the
// browser client. The platform's start-up takes the embedder's clients from its
// main delegate; the stand-in's start-up installs the browser client with
// set_browser(), tests with SetBrowserClientForTesting(). Left out: the
// renderer, utility and GPU clients and the shared embedder queries (schemes,
// resources, ...).
#ifndef CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
#define CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_

#include "base/memory/raw_ptr.h"

namespace content {

class ContentBrowserClient;

class ContentClient {
 public:
  ContentClient();
  ContentClient(const ContentClient&) = delete;
  ContentClient& operator=(const ContentClient&) = delete;
  ~ContentClient();

  // Null until the browser's start-up installed one.
  ContentBrowserClient* browser() { return browser_; }
  // Not owned; it must outlive its use.
  void set_browser(ContentBrowserClient* browser) { browser_ = browser; }

 private:
  raw_ptr<ContentBrowserClient> browser_ = nullptr;
};

// The process's content client; it always exists.
ContentClient* GetContentClient();

// Installs `browser` as the browser client and returns the one it replaces.
ContentBrowserClient* SetBrowserClientForTesting(ContentBrowserClient* browser);

}  // namespace content

#endif  // CONTENT_PUBLIC_COMMON_CONTENT_CLIENT_H_
