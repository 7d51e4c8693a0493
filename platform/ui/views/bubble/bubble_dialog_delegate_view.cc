/*
 * Connects a dialog delegate to the bubble widget that shows it. CreateBubble hands the delegate
 * to a new widget whose parent is the anchor's widget; the caller then shows it. AcceptDialog and
 * CancelDialog both go through RunAction, which calls the overridable action and closes the widget
 * if the action returns true. Losing activation closes the widget directly, without running either
 * action.
 */
#include "ui/views/bubble/bubble_dialog_delegate_view.h"

#include "base/check.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace views {

BubbleDialogDelegate::BubbleDialogDelegate(View* anchor_view,
                                           BubbleBorder::Arrow arrow)
    : anchor_view_(anchor_view), arrow_(arrow) {}

BubbleDialogDelegate::~BubbleDialogDelegate() = default;

// static
Widget* BubbleDialogDelegate::CreateBubble(
    std::unique_ptr<BubbleDialogDelegate> delegate) {
  CHECK(delegate);
  // From here the widget owns the delegate: the flag set next is what makes the widget's
  // destructor delete it.
  BubbleDialogDelegate* raw = delegate.release();
  raw->SetOwnedByWidget(true);
  Widget::InitParams params(
      Widget::InitParams::Ownership::NATIVE_WIDGET_OWNS_WIDGET,
      Widget::InitParams::TYPE_BUBBLE);
  params.delegate = raw;
  // Without an anchor, or with an anchor outside any widget, the bubble has no parent and must be
  // closed on its own.
  params.parent = raw->anchor_view_ ? raw->anchor_view_->GetWidget() : nullptr;
  Widget* widget = new Widget();
  widget->Init(params);
  return widget;
}

Widget* BubbleDialogDelegate::anchor_widget() const {
  const Widget* widget = GetWidget();
  // The parent is read from the widget at each call, so this turns null once the bubble closes,
  // because closing clears the link.
  return widget ? widget->parent() : nullptr;
}

bool BubbleDialogDelegate::Accept() {
  return true;
}

bool BubbleDialogDelegate::Cancel() {
  return true;
}

std::vector<std::u16string> BubbleDialogDelegate::GetParagraphs() const {
  return {};
}

std::vector<std::u16string> BubbleDialogDelegate::GetButtonLabels() const {
  return {};
}

bool BubbleDialogDelegate::HasAcceptButton() const {
  return false;
}

bool BubbleDialogDelegate::HasCancelButton() const {
  return false;
}

bool BubbleDialogDelegate::IsAlertDialog() const {
  return false;
}

bool BubbleDialogDelegate::AcceptDialog() {
  return RunAction(/*accept=*/true);
}

bool BubbleDialogDelegate::CancelDialog() {
  return RunAction(/*accept=*/false);
}

BubbleDialogDelegate* BubbleDialogDelegate::AsBubbleDialogDelegate() {
  return this;
}

void BubbleDialogDelegate::OnWidgetActivationChanged(bool active) {
  if (!active && close_on_deactivate_ && GetWidget()) {
    GetWidget()->Close();
  }
}

bool BubbleDialogDelegate::RunAction(bool accept) {
  Widget* widget = GetWidget();
  // The action runs only for an open, visible bubble that has the matching button, so a second
  // press after closing returns false.
  if (!widget || widget->IsClosed() || !widget->IsVisible() ||
      !(accept ? HasAcceptButton() : HasCancelButton())) {
    return false;
  }
  // The action may close the anchor's window, and with it this bubble: the
  // widget then closes later, so this delegate outlives the action.
  base::WeakPtr<Widget> alive = widget->GetWeakPtr();
  bool close = false;
  {
    // While this object lives, CloseNow() on the widget is turned into Close(). The inner block
    // ends that before the close below.
    ScopedWidgetAction action(widget);
    close = accept ? Accept() : Cancel();
  }
  if (close && alive) {
    alive->Close();
  }
  // True means that the action ran, even if it chose to keep the bubble open.
  return true;
}

}  // namespace views
