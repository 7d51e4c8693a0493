// Mirrors the platform's components/embedder_support/switches.h: the switches
// the embedders share. Only those the default user agent reads.
#ifndef COMPONENTS_EMBEDDER_SUPPORT_SWITCHES_H_
#define COMPONENTS_EMBEDDER_SUPPORT_SWITCHES_H_

namespace embedder_support {

// The whole user agent, in place of the built one.
inline constexpr char kUserAgent[] = "user-agent";
// The browser runs without a window; the user agent says so.
inline constexpr char kHeadless[] = "headless";

}  // namespace embedder_support

#endif  // COMPONENTS_EMBEDDER_SUPPORT_SWITCHES_H_
