// A navigation as a throttle sees it, with every field set by the test, and a
// throttle registry around it: for the states a real navigation cannot take
// (no tab, no redirect chain, a URL that does not parse, a same-document
// navigation put to a throttle) and for timing one throttle decision alone.
#ifndef ZELK_TEST_TEST_NAVIGATION_HANDLE_H_
#define ZELK_TEST_TEST_NAVIGATION_HANDLE_H_

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/navigation_throttle.h"
#include "content/public/browser/navigation_throttle_registry.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace zelk::test {

class TestNavigationHandle : public content::NavigationHandle {
 public:
  explicit TestNavigationHandle(const GURL& url) : url(url) {}

  // content::NavigationHandle:
  int64_t GetNavigationId() const override { return 1; }
  const GURL& GetURL() override { return url; }
  const std::vector<GURL>& GetRedirectChain() override {
    return redirect_chain;
  }
  const std::optional<url::Origin>& GetInitiatorOrigin() override {
    return initiator_origin;
  }
  ui::PageTransition GetPageTransition() override { return transition; }
  bool HasUserGesture() override { return has_user_gesture; }
  bool IsRendererInitiated() override { return false; }
  bool IsSameDocument() const override { return same_document; }
  bool IsInMainFrame() const override { return main_frame; }
  bool IsInPrimaryMainFrame() const override { return main_frame && primary; }
  bool IsInOutermostMainFrame() override { return main_frame; }
  bool IsInPrerenderedMainFrame() const override {
    return main_frame && !primary;
  }
  content::FrameType GetNavigatingFrameType() const override {
    if (!main_frame) {
      return content::FrameType::kSubframe;
    }
    return primary ? content::FrameType::kPrimaryMainFrame
                   : content::FrameType::kPrerenderMainFrame;
  }
  content::FrameTreeNodeId GetFrameTreeNodeId() override {
    return content::FrameTreeNodeId();
  }
  content::WebContents* GetWebContents() override { return web_contents; }
  content::RenderFrameHost* GetRenderFrameHost() const override {
    return nullptr;
  }
  bool HasCommitted() const override { return false; }
  bool IsErrorPage() const override { return false; }
  net::Error GetNetErrorCode() const override { return net::OK; }

  GURL url;
  std::vector<GURL> redirect_chain;
  std::optional<url::Origin> initiator_origin;
  ui::PageTransition transition = ui::PAGE_TRANSITION_TYPED;
  bool has_user_gesture = false;
  bool same_document = false;
  bool main_frame = true;
  // False: a main frame outside the tab's primary frame tree (a prerendered
  // page's).
  bool primary = true;
  content::WebContents* web_contents = nullptr;
};

class TestNavigationThrottleRegistry
    : public content::NavigationThrottleRegistry {
 public:
  explicit TestNavigationThrottleRegistry(content::NavigationHandle& handle)
      : handle_(handle) {}

  // content::NavigationThrottleRegistry:
  content::NavigationHandle& GetNavigationHandle() override { return handle_; }
  void AddThrottle(
      std::unique_ptr<content::NavigationThrottle> throttle) override {
    throttles.push_back(std::move(throttle));
  }
  void MaybeAddThrottle(
      std::unique_ptr<content::NavigationThrottle> throttle) override {
    if (throttle) {
      AddThrottle(std::move(throttle));
    }
  }
  bool HasThrottle(std::string_view name) override {
    for (const auto& throttle : throttles) {
      if (name == throttle->GetNameForLogging()) {
        return true;
      }
    }
    return false;
  }

  std::vector<std::unique_ptr<content::NavigationThrottle>> throttles;

 private:
  content::NavigationHandle& handle_;
};

}  // namespace zelk::test

#endif  // ZELK_TEST_TEST_NAVIGATION_HANDLE_H_
