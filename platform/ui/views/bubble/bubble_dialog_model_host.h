// Mirrors the platform's views::BubbleDialogModelHost: shows a
// ui::DialogModel as a bubble. It owns the model (and through it the model's
// delegate), so the model and its delegate are destroyed with the bubble.
// OK and Cancel run the model's button callbacks once and close the bubble;
// the model's close-button override, close-on-deactivate and alert role
// apply. Left out: every field kind other than paragraphs, and the model's
// close callbacks.
#ifndef UI_VIEWS_BUBBLE_BUBBLE_DIALOG_MODEL_HOST_H_
#define UI_VIEWS_BUBBLE_BUBBLE_DIALOG_MODEL_HOST_H_

#include <memory>
#include <string>
#include <vector>

#include "ui/base/models/dialog_model.h"
#include "ui/views/bubble/bubble_border.h"
#include "ui/views/bubble/bubble_dialog_delegate_view.h"

namespace views {

class View;

class BubbleDialogModelHost : public BubbleDialogDelegate {
 public:
  BubbleDialogModelHost(std::unique_ptr<ui::DialogModel> model,
                        View* anchor_view,
                        BubbleBorder::Arrow arrow);
  BubbleDialogModelHost(const BubbleDialogModelHost&) = delete;
  BubbleDialogModelHost& operator=(const BubbleDialogModelHost&) = delete;
  ~BubbleDialogModelHost() override;

  ui::DialogModel* model() const { return model_.get(); }

  // BubbleDialogDelegate:
  bool Accept() override;
  bool Cancel() override;
  std::vector<std::u16string> GetParagraphs() const override;
  std::vector<std::u16string> GetButtonLabels() const override;
  bool HasAcceptButton() const override;
  bool HasCancelButton() const override;
  bool IsAlertDialog() const override;

  // WidgetDelegate:
  std::u16string GetWindowTitle() const override;
  bool ShouldShowCloseButton() const override;

 private:
  std::unique_ptr<ui::DialogModel> model_;
};

}  // namespace views

#endif  // UI_VIEWS_BUBBLE_BUBBLE_DIALOG_MODEL_HOST_H_
