/*
 * Supplies the answers a delegate gives when a subclass overrides nothing: no bubble dialog, an
 * empty title, a close button, and activation changes ignored.
 */
#include "ui/views/widget/widget_delegate.h"

namespace views {

WidgetDelegate::WidgetDelegate() = default;
WidgetDelegate::~WidgetDelegate() = default;

BubbleDialogDelegate* WidgetDelegate::AsBubbleDialogDelegate() {
  return nullptr;
}

std::u16string WidgetDelegate::GetWindowTitle() const {
  return std::u16string();
}

bool WidgetDelegate::ShouldShowCloseButton() const {
  return true;
}

void WidgetDelegate::OnWidgetActivationChanged(bool /*active*/) {}

}  // namespace views
