// Mirrors the platform's views::WidgetDelegate: what a widget asks of the
// object that configures it (its title, whether it shows a close button) and
// tells it (activation). A delegate owned by its widget (SetOwnedByWidget) is
// destroyed with the widget. Left out: icons, modality, resizing, the client
// and frame views, and the delegate's many callbacks.
#ifndef UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_
#define UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_

#include <string>

#include "base/memory/raw_ptr.h"

namespace views {

class BubbleDialogDelegate;
class Widget;

class WidgetDelegate {
 public:
  WidgetDelegate();
  WidgetDelegate(const WidgetDelegate&) = delete;
  WidgetDelegate& operator=(const WidgetDelegate&) = delete;
  virtual ~WidgetDelegate();

  void SetOwnedByWidget(bool owned) { owned_by_widget_ = owned; }
  bool owned_by_widget() const { return owned_by_widget_; }

  // The widget this delegate configures; null before Widget::Init and after
  // the widget is gone.
  Widget* GetWidget() { return widget_; }
  const Widget* GetWidget() const { return widget_; }

  virtual BubbleDialogDelegate* AsBubbleDialogDelegate();
  virtual std::u16string GetWindowTitle() const;
  virtual bool ShouldShowCloseButton() const;
  // The widget became active (true) or stopped being active (false).
  virtual void OnWidgetActivationChanged(bool active);

 private:
  friend class Widget;

  raw_ptr<Widget> widget_ = nullptr;
  bool owned_by_widget_ = false;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_DELEGATE_H_
