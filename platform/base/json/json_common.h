// The nesting limit shared by base's JSON reader and writer, as in the
// platform.
#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <cstddef>

namespace base::internal {

// No reader or writer goes deeper than this, whatever it is asked for.
inline constexpr size_t kAbsoluteMaxDepth = 200;

}  // namespace base::internal

#endif  // BASE_JSON_JSON_COMMON_H_
