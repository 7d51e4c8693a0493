// Mirrors the platform's content::ContentMainDelegate: the embedder's hooks
// into the start-up that every process of the browser runs. Only the browser
// process exists here, so the delegate also hands out the browser's main parts
// (the platform asks the embedder's ContentBrowserClient for them). Left out:
// sandbox, zygote and child-process hooks.
#ifndef CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_
#define CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_

#include <memory>
#include <optional>

namespace content {

class BrowserMainParts;

class ContentMainDelegate {
 public:
  ContentMainDelegate() = default;
  ContentMainDelegate(const ContentMainDelegate&) = delete;
  ContentMainDelegate& operator=(const ContentMainDelegate&) = delete;
  virtual ~ContentMainDelegate() = default;

  // The first hook, once the command line exists. An exit code ends the
  // process's start-up; none means go on.
  virtual std::optional<int> BasicStartupComplete();

  // Before the process would enter its sandbox.
  virtual void PreSandboxStartup() {}

  // In the browser process, before its main runs: the embedder sets up its
  // feature list here. An exit code ends start-up; none means go on.
  virtual std::optional<int> PostEarlyInitialization();

  virtual std::unique_ptr<BrowserMainParts> CreateBrowserMainParts();
};

}  // namespace content

#endif  // CONTENT_PUBLIC_APP_CONTENT_MAIN_DELEGATE_H_
