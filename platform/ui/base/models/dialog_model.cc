/*
 * Builds a dialog's description step by step and later runs its button callbacks. The Builder
 * creates the model at once, each setter writes straight into it, and Build gives it away. From
 * then on the model owns the delegate and buttons, and the host triggers a button through the
 * accept or cancel action.
 */
#include "ui/base/models/dialog_model.h"

#include <utility>

namespace ui {

DialogModelDelegate::DialogModelDelegate() = default;
DialogModelDelegate::~DialogModelDelegate() = default;

DialogModelLabel::DialogModelLabel(std::u16string fixed_string)
    : string_(std::move(fixed_string)) {}
DialogModelLabel::DialogModelLabel(const DialogModelLabel&) = default;
DialogModelLabel& DialogModelLabel::operator=(const DialogModelLabel&) =
    default;
DialogModelLabel::~DialogModelLabel() = default;

DialogModel::Button::Params::Params() = default;
DialogModel::Button::Params::Params(const Params&) = default;
DialogModel::Button::Params& DialogModel::Button::Params::operator=(
    const Params&) = default;
DialogModel::Button::Params::~Params() = default;

DialogModel::Button::Params& DialogModel::Button::Params::SetLabel(
    std::u16string label) {
  label_ = std::move(label);
  return *this;
}

DialogModel::Button::Button(base::OnceClosure callback, std::u16string label)
    : callback_(std::move(callback)), label_(std::move(label)) {}
DialogModel::Button::~Button() = default;

DialogModel::Builder::Builder() : Builder(nullptr) {}

// Plain new is needed because the model's constructor is private: Builder has access as a nested
// class, std::make_unique does not.
DialogModel::Builder::Builder(std::unique_ptr<DialogModelDelegate> delegate)
    : model_(new DialogModel(std::move(delegate))) {}

DialogModel::Builder::~Builder() = default;

DialogModel::Builder& DialogModel::Builder::SetTitle(std::u16string title) {
  model_->title_ = std::move(title);
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddParagraph(
    const DialogModelLabel& label) {
  model_->paragraphs_.push_back(label);
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddOkButton(
    base::OnceClosure callback,
    const Button::Params& params) {
  // The default applies only when no label was set; a label set to an empty string stays empty.
  model_->ok_button_ = std::make_unique<Button>(std::move(callback),
                                                params.label().value_or(u"OK"));
  return *this;
}

DialogModel::Builder& DialogModel::Builder::AddCancelButton(
    base::OnceClosure callback,
    const Button::Params& params) {
  model_->cancel_button_ = std::make_unique<Button>(
      std::move(callback), params.label().value_or(u"Cancel"));
  return *this;
}

DialogModel::Builder& DialogModel::Builder::OverrideShowCloseButton(
    bool show_close_button) {
  // Stored as an optional, so an explicit false differs from never having been set.
  model_->override_show_close_button_ = show_close_button;
  return *this;
}

DialogModel::Builder& DialogModel::Builder::DisableCloseOnDeactivate() {
  model_->close_on_deactivate_ = false;
  return *this;
}

DialogModel::Builder& DialogModel::Builder::SetIsAlertDialog() {
  model_->is_alert_dialog_ = true;
  return *this;
}

std::unique_ptr<DialogModel> DialogModel::Builder::Build() {
  // Leaves model_ null. Any setter called on the builder after this would dereference a null
  // pointer.
  return std::move(model_);
}

DialogModel::DialogModel(std::unique_ptr<DialogModelDelegate> delegate)
    : delegate_(std::move(delegate)) {
  // The delegate is optional. The back-reference stays valid after Build, because only the owning
  // pointer moves and the model keeps its address.
  if (delegate_) {
    delegate_->dialog_model_ = this;
  }
}

DialogModel::~DialogModel() {
  // The buttons' callbacks may point into the delegate: they go first.
  ok_button_.reset();
  cancel_button_.reset();
  // Resetting here, in the destructor body, means the delegate's own destructor runs while the
  // title, paragraphs and other members still exist.
  delegate_.reset();
}

bool DialogModel::OnDialogAcceptAction() {
  return RunButton(ok_button_.get());
}

bool DialogModel::OnDialogCancelAction() {
  return RunButton(cancel_button_.get());
}

// static
bool DialogModel::RunButton(Button* button) {
  // Covers a button that was never added, one added with a null callback, and one that has already
  // run.
  if (!button || !button->callback_) {
    return false;
  }
  // Running a OnceClosure consumes it, so a second call stops at the check above. Nothing of the
  // button or model is read after this point, which matters if the callback destroys the dialog.
  std::move(button->callback_).Run();
  return true;
}

}  // namespace ui
