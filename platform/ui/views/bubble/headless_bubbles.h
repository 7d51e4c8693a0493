// What a user would see of the bubbles on screen and the actions a user
// takes on one, for a browser without a screen (tests and the shell): the
// bubbles shown now with what each displays, and pressing OK or Cancel or
// moving the focus away from one. Not a platform interface.
#ifndef UI_VIEWS_BUBBLE_HEADLESS_BUBBLES_H_
#define UI_VIEWS_BUBBLE_HEADLESS_BUBBLES_H_

#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "ui/views/bubble/bubble_border.h"

namespace views {

class Widget;

struct ShownBubble {
  ShownBubble();
  ShownBubble(const ShownBubble&);
  ShownBubble& operator=(const ShownBubble&);
  ~ShownBubble();

  raw_ptr<Widget> widget = nullptr;
  std::u16string title;
  std::vector<std::u16string> paragraphs;
  // Button labels, OK first.
  std::vector<std::u16string> buttons;
  bool close_button_shown = false;
  bool close_on_deactivate = false;
  bool is_alert_dialog = false;
  // The window of the bubble's anchor view; null without one.
  raw_ptr<Widget> anchor_widget = nullptr;
  BubbleBorder::Arrow arrow = BubbleBorder::NONE;
};

// The bubbles shown now, in the order they were created.
std::vector<ShownBubble> GetShownBubbles();

// The user's actions on a shown bubble. False, doing nothing, when `bubble`
// is not a shown bubble, or for a button it does not have.
bool PressBubbleOk(Widget* bubble);
bool PressBubbleCancel(Widget* bubble);
// The bubble loses the focus without another window taking it.
bool DeactivateBubble(Widget* bubble);

}  // namespace views

#endif  // UI_VIEWS_BUBBLE_HEADLESS_BUBBLES_H_
