/*
 * Finds the visible bubbles among the existing widgets, describes them and acts on them as a user
 * would. ShownBubbleDelegate is the common gate: the listing and each action use it to turn a
 * widget pointer into a bubble delegate, or null. Descriptions are snapshots, so a later change to
 * a bubble does not update them.
 */
#include "ui/views/bubble/headless_bubbles.h"

#include <algorithm>

#include "ui/views/bubble/bubble_dialog_delegate_view.h"
#include "ui/views/widget/widget.h"

namespace views {

namespace {

// The bubble delegate of `widget` when it is a shown bubble, else null.
BubbleDialogDelegate* ShownBubbleDelegate(Widget* widget) {
  const std::vector<Widget*> all = Widget::GetAllWidgets();
  // The pointer is looked up in the list before it is dereferenced, because a caller may hold one
  // to a destroyed widget. Destroyed widgets remove themselves from that list, so the search fails
  // and the later conditions are not evaluated.
  if (!widget || std::find(all.begin(), all.end(), widget) == all.end() ||
      widget->type() != Widget::InitParams::TYPE_BUBBLE ||
      !widget->IsVisible() || !widget->widget_delegate()) {
    return nullptr;
  }
  return widget->widget_delegate()->AsBubbleDialogDelegate();
}

}  // namespace

ShownBubble::ShownBubble() = default;
ShownBubble::ShownBubble(const ShownBubble&) = default;
ShownBubble& ShownBubble::operator=(const ShownBubble&) = default;
ShownBubble::~ShownBubble() = default;

std::vector<ShownBubble> GetShownBubbles() {
  std::vector<ShownBubble> shown;
  // The list comes back as a copy in the order the widgets were initialized, which gives the
  // result its order.
  for (Widget* widget : Widget::GetAllWidgets()) {
    BubbleDialogDelegate* delegate = ShownBubbleDelegate(widget);
    if (!delegate) {
      continue;
    }
    ShownBubble bubble;
    bubble.widget = widget;
    bubble.title = delegate->GetWindowTitle();
    bubble.paragraphs = delegate->GetParagraphs();
    bubble.buttons = delegate->GetButtonLabels();
    bubble.close_button_shown = delegate->ShouldShowCloseButton();
    bubble.close_on_deactivate = delegate->close_on_deactivate();
    bubble.is_alert_dialog = delegate->IsAlertDialog();
    bubble.anchor_widget = delegate->anchor_widget();
    bubble.arrow = delegate->arrow();
    shown.push_back(bubble);
  }
  return shown;
}

bool PressBubbleOk(Widget* bubble) {
  BubbleDialogDelegate* delegate = ShownBubbleDelegate(bubble);
  // A null delegate gives false; otherwise the delegate checks that the button exists before
  // running the action.
  return delegate && delegate->AcceptDialog();
}

bool PressBubbleCancel(Widget* bubble) {
  BubbleDialogDelegate* delegate = ShownBubbleDelegate(bubble);
  return delegate && delegate->CancelDialog();
}

bool DeactivateBubble(Widget* bubble) {
  if (!ShownBubbleDelegate(bubble)) {
    return false;
  }
  bubble->Deactivate();
  // True says that the bubble was shown, not that it had the focus: Deactivate() does nothing on
  // an inactive widget. The bubble may be closed by now.
  return true;
}

}  // namespace views
