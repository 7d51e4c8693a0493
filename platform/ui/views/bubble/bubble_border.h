// Mirrors the platform's views::BubbleBorder as far as a bubble's placement
// is named: the arrow, the corner of the bubble that points at its anchor.
// Left out: the border's drawing, shadows and insets.
#ifndef UI_VIEWS_BUBBLE_BUBBLE_BORDER_H_
#define UI_VIEWS_BUBBLE_BUBBLE_BORDER_H_

namespace views {

class BubbleBorder {
 public:
  enum Arrow {
    TOP_LEFT,
    TOP_RIGHT,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    LEFT_TOP,
    RIGHT_TOP,
    LEFT_BOTTOM,
    RIGHT_BOTTOM,
    TOP_CENTER,
    BOTTOM_CENTER,
    LEFT_CENTER,
    RIGHT_CENTER,
    NONE,
    FLOAT,
  };

  // The arrow's name as the platform spells it ("TOP_RIGHT").
  static const char* ArrowName(Arrow arrow);
};

}  // namespace views

#endif  // UI_VIEWS_BUBBLE_BUBBLE_BORDER_H_
