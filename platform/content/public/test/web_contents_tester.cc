/*
 * Wraps a tab and takes navigations through NavigationSimulator to their commit, either in the tab
 * itself or in a newly made prerender main frame.
 */
#include "content/public/test/web_contents_tester.h"

#include "base/check.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/test/navigation_simulator.h"
#include "url/gurl.h"

namespace content {

// static
std::unique_ptr<WebContentsTester> WebContentsTester::For(
    WebContents* contents) {
  CHECK(contents);
  return std::make_unique<WebContentsTester>(
      static_cast<WebContentsImpl*>(contents));
}

WebContentsTester::WebContentsTester(WebContentsImpl* contents)
    : contents_(contents) {}

WebContentsTester::~WebContentsTester() = default;

void WebContentsTester::NavigateAndCommit(const GURL& url,
                                          ui::PageTransition transition) {
  auto simulator = NavigationSimulator::CreateBrowserInitiated(url, contents_);
  // Has to precede Commit(), so that the navigation commits with this transition.
  simulator->SetTransition(transition);
  simulator->Commit();
}

RenderFrameHost* WebContentsTester::AddPrerenderAndCommitNavigation(
    const GURL& url) {
  // The parent is null because a prerendered page has a main frame of its own.
  RenderFrameHostImpl* frame =
      contents_->CreateFrame(FrameType::kPrerenderMainFrame, nullptr);
  // The prerendered page's navigation is started by the browser.
  auto simulator = NavigationSimulator::CreateRendererInitiated(url, frame);
  // The renderer-initiated factory is used because it accepts a particular frame; clearing the
  // initiator origin then marks the navigation as the browser's.
  simulator->SetInitiatorOrigin(std::nullopt);
  simulator->Commit();
  return frame;
}

}  // namespace content
