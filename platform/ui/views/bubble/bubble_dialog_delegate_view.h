// Mirrors the platform's views::BubbleDialogDelegate: a dialog shown as a
// bubble anchored to a view, in that view's widget (the bubble closes and is
// destroyed with it, without its dialog actions) and pointing at it with its
// arrow. Accepting or cancelling runs the dialog's action and closes the
// bubble when the action says so; losing activation closes it only while
// close_on_deactivate() is true (the default). Headless: besides the
// platform's title and close button, a delegate describes its paragraphs,
// button labels and alert role as data (see headless_bubbles.h). Left out:
// bubble frames, positioning, anchor highlighting, the anchor's own
// widget tracking after creation, and modal bubbles.
#ifndef UI_VIEWS_BUBBLE_BUBBLE_DIALOG_DELEGATE_VIEW_H_
#define UI_VIEWS_BUBBLE_BUBBLE_DIALOG_DELEGATE_VIEW_H_

#include <memory>
#include <string>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "ui/views/bubble/bubble_border.h"
#include "ui/views/widget/widget_delegate.h"

namespace views {

class View;
class Widget;

class BubbleDialogDelegate : public WidgetDelegate {
 public:
  BubbleDialogDelegate(View* anchor_view, BubbleBorder::Arrow arrow);
  ~BubbleDialogDelegate() override;

  // Makes the bubble's widget, which owns `delegate` and itself, with the
  // anchor's widget as its parent. The caller shows it.
  static Widget* CreateBubble(std::unique_ptr<BubbleDialogDelegate> delegate);

  View* GetAnchorView() const { return anchor_view_; }
  // The widget of the anchor view when the bubble was created; null when the
  // bubble has no anchor in a widget, or once that widget is gone.
  Widget* anchor_widget() const;
  BubbleBorder::Arrow arrow() const { return arrow_; }

  bool close_on_deactivate() const { return close_on_deactivate_; }
  void set_close_on_deactivate(bool close) { close_on_deactivate_ = close; }

  // The dialog's actions; true when the bubble is to close. By default
  // nothing runs and the bubble closes.
  virtual bool Accept();
  virtual bool Cancel();

  // Headless description of what the bubble shows.
  virtual std::vector<std::u16string> GetParagraphs() const;
  // The labels of its buttons, OK first; empty when it has none.
  virtual std::vector<std::u16string> GetButtonLabels() const;
  virtual bool HasAcceptButton() const;
  virtual bool HasCancelButton() const;
  virtual bool IsAlertDialog() const;

  // Runs Accept() or Cancel() and closes the bubble when it says so. False
  // when the bubble is not shown or has no such button.
  bool AcceptDialog();
  bool CancelDialog();

  // WidgetDelegate:
  BubbleDialogDelegate* AsBubbleDialogDelegate() override;
  void OnWidgetActivationChanged(bool active) override;

 private:
  bool RunAction(bool accept);

  const raw_ptr<View> anchor_view_;
  const BubbleBorder::Arrow arrow_;
  bool close_on_deactivate_ = true;
};

}  // namespace views

#endif  // UI_VIEWS_BUBBLE_BUBBLE_DIALOG_DELEGATE_VIEW_H_
