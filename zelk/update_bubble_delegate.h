// The update bubble's delegate: the bubble's two answers, sent straight from
// the UI thread through the control thread's client. The dialog model owns it,
// so it lives as long as the bubble.
#ifndef ZELK_UPDATE_BUBBLE_DELEGATE_H_
#define ZELK_UPDATE_BUBBLE_DELEGATE_H_

#include <memory>

#include "base/functional/callback.h"
#include "ui/base/models/dialog_model.h"

struct zelk_ipc_client;

namespace views {
class View;
}  // namespace views

class UpdateBubbleDelegate : public ui::DialogModelDelegate {
 public:
  static constexpr char16_t kTitle[] = u"New version available.";
  static constexpr char16_t kBody[] =
      u"A new update is ready to install, please confirm to close the browser.";

  // `client` is not owned and may be null; `closed_callback` runs only through
  // the cancel action.
  UpdateBubbleDelegate(zelk_ipc_client* client,
                       base::OnceClosure closed_callback);
  UpdateBubbleDelegate(const UpdateBubbleDelegate&) = delete;
  UpdateBubbleDelegate& operator=(const UpdateBubbleDelegate&) = delete;
  // Drops the closed callback without running it.
  ~UpdateBubbleDelegate() override;

  // OK: a confirmation; the bubble flag stays set for the rest of the run.
  void OnUpdateBubbleAccepted();
  // Cancel: a refusal, then the closed callback.
  void OnUpdateBubbleDeclined();

  // Builds the bubble's dialog model around a new delegate and shows it at
  // `anchor` (the app menu button). UI thread.
  static void Show(zelk_ipc_client* client,
                   base::OnceClosure closed_callback,
                   views::View* anchor);

 private:
  zelk_ipc_client* const client_;
  base::OnceClosure closed_callback_;
};

#endif  // ZELK_UPDATE_BUBBLE_DELEGATE_H_
