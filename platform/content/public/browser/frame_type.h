// Mirrors the platform's content::FrameType: which kind of frame a navigation
// or a document belongs to. Left out: the guest main frame.
#ifndef CONTENT_PUBLIC_BROWSER_FRAME_TYPE_H_
#define CONTENT_PUBLIC_BROWSER_FRAME_TYPE_H_

namespace content {

enum class FrameType {
  // A frame inside a page.
  kSubframe,
  // The main frame of the tab's page, the one the user sees.
  kPrimaryMainFrame,
  // The main frame of a page prerendered in the background.
  kPrerenderMainFrame,
  // The root of a fenced frame's own frame tree, embedded in a page.
  kFencedFrameRoot,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_FRAME_TYPE_H_
