/*
 * Gives tests access to a frame by casting the public interface to its implementation; new frames
 * are made through the frame's tab, with this frame as their parent.
 */
#include "content/public/test/test_renderer_host.h"

#include "base/check.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"

namespace content {

// static
std::unique_ptr<RenderFrameHostTester> RenderFrameHostTester::For(
    RenderFrameHost* host) {
  CHECK(host);
  return std::make_unique<RenderFrameHostTester>(
      static_cast<RenderFrameHostImpl*>(host));
}

RenderFrameHostTester::RenderFrameHostTester(RenderFrameHostImpl* host)
    : host_(host) {}

RenderFrameHostTester::~RenderFrameHostTester() = default;

// The name is ignored, so children cannot be told apart by the name given here.
RenderFrameHost* RenderFrameHostTester::AppendChild(
    const std::string& /*frame_name*/) {
  return host_->web_contents()->CreateFrame(FrameType::kSubframe, host_);
}

RenderFrameHost* RenderFrameHostTester::AppendFencedFrame() {
  return host_->web_contents()->CreateFrame(FrameType::kFencedFrameRoot, host_);
}

const std::vector<std::u16string>&
RenderFrameHostTester::GetExecutedJavaScript() const {
  // The list belongs to the frame, not to the tester.
  return host_->executed_javascript();
}

}  // namespace content
