/*
 * Maps an arrow value to the spelling of its enumerator. The results are string literals, so
 * callers do not free them.
 */
#include "ui/views/bubble/bubble_border.h"

namespace views {

// static
const char* BubbleBorder::ArrowName(Arrow arrow) {
  // With no default label, compilers can warn when a new enumerator has no case here.
  switch (arrow) {
    case TOP_LEFT:
      return "TOP_LEFT";
    case TOP_RIGHT:
      return "TOP_RIGHT";
    case BOTTOM_LEFT:
      return "BOTTOM_LEFT";
    case BOTTOM_RIGHT:
      return "BOTTOM_RIGHT";
    case LEFT_TOP:
      return "LEFT_TOP";
    case RIGHT_TOP:
      return "RIGHT_TOP";
    case LEFT_BOTTOM:
      return "LEFT_BOTTOM";
    case RIGHT_BOTTOM:
      return "RIGHT_BOTTOM";
    case TOP_CENTER:
      return "TOP_CENTER";
    case BOTTOM_CENTER:
      return "BOTTOM_CENTER";
    case LEFT_CENTER:
      return "LEFT_CENTER";
    case RIGHT_CENTER:
      return "RIGHT_CENTER";
    case NONE:
      return "NONE";
    case FLOAT:
      return "FLOAT";
  }
  // Reached only for a value outside the enumerators.
  return "NONE";
}

}  // namespace views
