// Mirrors the platform's content::WebContentsTester: test-only access to a tab:
// committing a navigation in one call and adding a prerendered page. Left out:
// the test web contents class, simulated renderer events and the title, favicon
// and audio setters.
#ifndef CONTENT_PUBLIC_TEST_WEB_CONTENTS_TESTER_H_
#define CONTENT_PUBLIC_TEST_WEB_CONTENTS_TESTER_H_

#include <memory>

#include "base/memory/raw_ptr.h"
#include "ui/base/page_transition_types.h"

class GURL;

namespace content {

class RenderFrameHost;
class WebContents;
class WebContentsImpl;

class WebContentsTester {
 public:
  static std::unique_ptr<WebContentsTester> For(WebContents* contents);

  explicit WebContentsTester(WebContentsImpl* contents);
  WebContentsTester(const WebContentsTester&) = delete;
  WebContentsTester& operator=(const WebContentsTester&) = delete;
  ~WebContentsTester();

  // A browser-initiated navigation of the primary main frame, committed.
  void NavigateAndCommit(
      const GURL& url,
      ui::PageTransition transition = ui::PAGE_TRANSITION_LINK);

  // A new prerendered page whose main frame commits `url` through the
  // navigation life cycle; its main frame.
  RenderFrameHost* AddPrerenderAndCommitNavigation(const GURL& url);

 private:
  raw_ptr<WebContentsImpl> contents_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_WEB_CONTENTS_TESTER_H_
