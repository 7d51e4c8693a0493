// Mirrors the platform's content::Visibility: whether a tab can be seen. Only
// the values.
#ifndef CONTENT_PUBLIC_BROWSER_VISIBILITY_H_
#define CONTENT_PUBLIC_BROWSER_VISIBILITY_H_

namespace content {

enum class Visibility {
  // Not shown at all (a background tab, a minimised window).
  HIDDEN = 0,
  // Shown but covered by other windows.
  OCCLUDED = 1,
  VISIBLE = 2,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_VISIBILITY_H_
