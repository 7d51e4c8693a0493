// Mirrors the platform's content::FrameTreeNodeId: the process-wide identifier
// of a frame, stable across the documents the frame shows. A
// default-constructed identifier is null. Left out: the generator type and
// hashing support.
#ifndef CONTENT_PUBLIC_BROWSER_FRAME_TREE_NODE_ID_H_
#define CONTENT_PUBLIC_BROWSER_FRAME_TREE_NODE_ID_H_

#include <compare>
#include <cstdint>
#include <ostream>

namespace content {

class FrameTreeNodeId {
 public:
  constexpr FrameTreeNodeId() = default;
  constexpr explicit FrameTreeNodeId(int32_t value) : value_(value) {}

  constexpr int32_t value() const { return value_; }
  constexpr bool is_null() const { return value_ == 0; }
  constexpr explicit operator bool() const { return !is_null(); }

  friend constexpr auto operator<=>(FrameTreeNodeId, FrameTreeNodeId) = default;

 private:
  int32_t value_ = 0;
};

inline std::ostream& operator<<(std::ostream& out, FrameTreeNodeId id) {
  return out << id.value();
}

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_FRAME_TREE_NODE_ID_H_
