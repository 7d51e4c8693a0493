// Mirrors the platform's content::BrowserTaskTraits, the traits argument of
// GetUIThreadTaskRunner() and GetIOThreadTaskRunner(). The stand-in runs every
// browser-thread task at one priority, so the traits carry nothing; callers
// write `{}` as they do on the platform.
#ifndef CONTENT_PUBLIC_BROWSER_BROWSER_TASK_TRAITS_H_
#define CONTENT_PUBLIC_BROWSER_BROWSER_TASK_TRAITS_H_

namespace content {

struct BrowserTaskTraits {};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_BROWSER_TASK_TRAITS_H_
