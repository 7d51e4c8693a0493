// Mirrors the platform's content::TestBrowserContext: a plain browser context
// for content-layer tests, regular (not off the record), with the directory it
// is given. Left out: the temporary directory the platform creates and the test
// services it installs.
#ifndef CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_
#define CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_

#include "base/files/file_path.h"
#include "content/public/browser/browser_context.h"

namespace content {

class TestBrowserContext : public BrowserContext {
 public:
  explicit TestBrowserContext(base::FilePath path = base::FilePath())
      : path_(path) {}
  ~TestBrowserContext() override = default;

  // BrowserContext:
  base::FilePath GetPath() const override { return path_; }
  bool IsOffTheRecord() const override { return false; }

 private:
  const base::FilePath path_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_BROWSER_CONTEXT_H_
