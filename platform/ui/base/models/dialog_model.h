// Mirrors the platform's ui::DialogModel: what a dialog shows (title,
// paragraphs, OK and Cancel buttons) and how it behaves (close button,
// closing on deactivation, alert role), independent of the toolkit that shows
// it. The model owns its delegate and sets the delegate's back-reference, so
// destroying the model destroys the delegate. The host that shows the model
// runs its actions: each button's callback runs at most once. Left out: every
// other field kind (check boxes, comboboxes, text fields, menu items), icons,
// banners, element identifiers, the close and window-closing callbacks, and
// labels with links or emphasis.
#ifndef UI_BASE_MODELS_DIALOG_MODEL_H_
#define UI_BASE_MODELS_DIALOG_MODEL_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/raw_ptr.h"

namespace ui {

class DialogModel;

// Holds what the dialog's callbacks need; the model owns it.
class DialogModelDelegate {
 public:
  DialogModelDelegate();
  DialogModelDelegate(const DialogModelDelegate&) = delete;
  DialogModelDelegate& operator=(const DialogModelDelegate&) = delete;
  virtual ~DialogModelDelegate();

  // The model that owns this delegate; null before the model is built.
  DialogModel* dialog_model() { return dialog_model_; }

 private:
  friend class DialogModel;

  raw_ptr<DialogModel> dialog_model_ = nullptr;
};

// A text of the dialog, used as it stands.
class DialogModelLabel {
 public:
  explicit DialogModelLabel(std::u16string fixed_string);
  DialogModelLabel(const DialogModelLabel&);
  DialogModelLabel& operator=(const DialogModelLabel&);
  ~DialogModelLabel();

  const std::u16string& GetString() const { return string_; }

 private:
  std::u16string string_;
};

class DialogModel {
 public:
  class Button {
   public:
    class Params {
     public:
      Params();
      Params(const Params&);
      Params& operator=(const Params&);
      ~Params();

      Params& SetLabel(std::u16string label);
      const std::optional<std::u16string>& label() const { return label_; }

     private:
      std::optional<std::u16string> label_;
    };

    Button(base::OnceClosure callback, std::u16string label);
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
    ~Button();

    const std::u16string& label() const { return label_; }

   private:
    friend class DialogModel;

    base::OnceClosure callback_;
    std::u16string label_;
  };

  class Builder {
   public:
    Builder();
    explicit Builder(std::unique_ptr<DialogModelDelegate> delegate);
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder();

    Builder& SetTitle(std::u16string title);
    Builder& AddParagraph(const DialogModelLabel& label);
    // The platform's default label ("OK", "Cancel") when `params` sets none.
    // A second call replaces the button.
    Builder& AddOkButton(base::OnceClosure callback,
                         const Button::Params& params = Button::Params());
    Builder& AddCancelButton(base::OnceClosure callback,
                             const Button::Params& params = Button::Params());
    // Without an override a dialog shows its close button.
    Builder& OverrideShowCloseButton(bool show_close_button);
    Builder& DisableCloseOnDeactivate();
    Builder& SetIsAlertDialog();

    // Hands over the model; the builder is spent afterwards.
    std::unique_ptr<DialogModel> Build();

   private:
    std::unique_ptr<DialogModel> model_;
  };

  DialogModel(const DialogModel&) = delete;
  DialogModel& operator=(const DialogModel&) = delete;
  ~DialogModel();

  const std::u16string& title() const { return title_; }
  const std::vector<DialogModelLabel>& paragraphs() const {
    return paragraphs_;
  }
  // Null when the dialog has no such button.
  const Button* ok_button() const { return ok_button_.get(); }
  const Button* cancel_button() const { return cancel_button_.get(); }
  const std::optional<bool>& override_show_close_button() const {
    return override_show_close_button_;
  }
  bool close_on_deactivate() const { return close_on_deactivate_; }
  bool is_alert_dialog() const { return is_alert_dialog_; }
  DialogModelDelegate* delegate() { return delegate_.get(); }

  // Called by the host that shows the dialog: run the button's callback,
  // once. False when there is no such button or its callback already ran.
  bool OnDialogAcceptAction();
  bool OnDialogCancelAction();

 private:
  explicit DialogModel(std::unique_ptr<DialogModelDelegate> delegate);

  static bool RunButton(Button* button);

  std::unique_ptr<DialogModelDelegate> delegate_;
  std::u16string title_;
  std::vector<DialogModelLabel> paragraphs_;
  std::unique_ptr<Button> ok_button_;
  std::unique_ptr<Button> cancel_button_;
  std::optional<bool> override_show_close_button_;
  bool close_on_deactivate_ = true;
  bool is_alert_dialog_ = false;
};

}  // namespace ui

#endif  // UI_BASE_MODELS_DIALOG_MODEL_H_
