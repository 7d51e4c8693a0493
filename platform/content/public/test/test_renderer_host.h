// Mirrors the platform's content::RenderFrameHostTester
// (content/public/test/test_renderer_host.h): test-only access to a frame:
// adding a subframe or a fenced frame inside its document, and the scripts run
// in the document. Left out: the render-view testers, simulated renderer
// messages and the test harness class.
#ifndef CONTENT_PUBLIC_TEST_TEST_RENDERER_HOST_H_
#define CONTENT_PUBLIC_TEST_TEST_RENDERER_HOST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"

namespace content {

class RenderFrameHost;
class RenderFrameHostImpl;

class RenderFrameHostTester {
 public:
  static std::unique_ptr<RenderFrameHostTester> For(RenderFrameHost* host);

  explicit RenderFrameHostTester(RenderFrameHostImpl* host);
  RenderFrameHostTester(const RenderFrameHostTester&) = delete;
  RenderFrameHostTester& operator=(const RenderFrameHostTester&) = delete;
  ~RenderFrameHostTester();

  // A new frame inside the document, not yet navigated.
  RenderFrameHost* AppendChild(const std::string& frame_name);
  // A new fenced frame inside the document: the root of a frame tree of its
  // own.
  RenderFrameHost* AppendFencedFrame();

  // The scripts run in the frame's current document, in order.
  const std::vector<std::u16string>& GetExecutedJavaScript() const;

 private:
  raw_ptr<RenderFrameHostImpl> host_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_RENDERER_HOST_H_
