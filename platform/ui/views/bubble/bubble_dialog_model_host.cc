/*
 * Presents a dialog model through the bubble delegate interface. The text, button and title
 * getters read the model at each call, so they reflect its current state. Button presses reach
 * Accept or Cancel through the base class, which first asks whether the matching button exists.
 */
#include "ui/views/bubble/bubble_dialog_model_host.h"

#include <utility>

#include "base/check.h"

namespace views {

BubbleDialogModelHost::BubbleDialogModelHost(
    std::unique_ptr<ui::DialogModel> model,
    View* anchor_view,
    BubbleBorder::Arrow arrow)
    : BubbleDialogDelegate(anchor_view, arrow), model_(std::move(model)) {
  // This stops on a null model before the next line dereferences it.
  CHECK(model_);
  // The setting is copied once, so a later change in the model does not reach the bubble.
  set_close_on_deactivate(model_->close_on_deactivate());
}

BubbleDialogModelHost::~BubbleDialogModelHost() = default;

bool BubbleDialogModelHost::Accept() {
  model_->OnDialogAcceptAction();
  // Returning true makes the base class close the bubble, whatever the callback did.
  return true;
}

bool BubbleDialogModelHost::Cancel() {
  model_->OnDialogCancelAction();
  return true;
}

std::vector<std::u16string> BubbleDialogModelHost::GetParagraphs() const {
  std::vector<std::u16string> paragraphs;
  for (const ui::DialogModelLabel& label : model_->paragraphs()) {
    paragraphs.push_back(label.GetString());
  }
  return paragraphs;
}

std::vector<std::u16string> BubbleDialogModelHost::GetButtonLabels() const {
  std::vector<std::u16string> labels;
  if (model_->ok_button()) {
    labels.push_back(model_->ok_button()->label());
  }
  // With no OK button, the Cancel label is the first element, so a position alone does not
  // identify a button.
  if (model_->cancel_button()) {
    labels.push_back(model_->cancel_button()->label());
  }
  return labels;
}

bool BubbleDialogModelHost::HasAcceptButton() const {
  return model_->ok_button() != nullptr;
}

bool BubbleDialogModelHost::HasCancelButton() const {
  return model_->cancel_button() != nullptr;
}

bool BubbleDialogModelHost::IsAlertDialog() const {
  return model_->is_alert_dialog();
}

std::u16string BubbleDialogModelHost::GetWindowTitle() const {
  return model_->title();
}

bool BubbleDialogModelHost::ShouldShowCloseButton() const {
  // An unset override shows the close button; only an explicit false hides it.
  return model_->override_show_close_button().value_or(true);
}

}  // namespace views
