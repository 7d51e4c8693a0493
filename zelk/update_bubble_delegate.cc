/*
 * Shows a two-button dialog bubble and turns the user's answer into one IPC message. Show creates
 * the delegate, hands it to the dialog model and the model to the bubble host; the OK and Cancel
 * buttons then call back into the delegate, which sends the confirmation flag as true or false.
 * The decline path alone goes on to run the closed callback.
 */
#include "zelk/update_bubble_delegate.h"

#include <utility>

#include "base/functional/bind.h"
#include "ui/views/bubble/bubble_dialog_model_host.h"
#include "ui/views/widget/widget.h"
#include "zelk/auto_update_thread.h"
#include "zelk/control_protocol.h"

namespace {

void SendConfirmation(zelk_ipc_client* client, bool confirmed) {
  FromBrowser message;
  message.mutable_upgrade_confirmation()->set_confirmed(confirmed);
  zelk::SendFromBrowser(client, message);
}

}  // namespace

UpdateBubbleDelegate::UpdateBubbleDelegate(zelk_ipc_client* client,
                                           base::OnceClosure closed_callback)
    : client_(client), closed_callback_(std::move(closed_callback)) {}

UpdateBubbleDelegate::~UpdateBubbleDelegate() = default;

void UpdateBubbleDelegate::OnUpdateBubbleAccepted() {
  if (!client_) {
    return;
  }
  SendConfirmation(client_, true);
}

void UpdateBubbleDelegate::OnUpdateBubbleDeclined() {
  // The null check covers just the message: without a client the closed callback below still runs.
  if (client_) {
    SendConfirmation(client_, false);
  }
  // Moving the closure out leaves the member null, so it runs at most once; the check also covers
  // a callback that was null from the start.
  if (closed_callback_) {
    std::move(closed_callback_).Run();
  }
}

// static
void UpdateBubbleDelegate::Show(zelk_ipc_client* client,
                                base::OnceClosure closed_callback,
                                views::View* anchor) {
  auto delegate = std::make_unique<UpdateBubbleDelegate>(
      client, std::move(closed_callback));
  // Taken before the builder receives the delegate, because the move below leaves `delegate` null.
  // The button callbacks can hold it unretained since the model owns both them and the delegate.
  UpdateBubbleDelegate* raw = delegate.get();
  std::unique_ptr<ui::DialogModel> model =
      ui::DialogModel::Builder(std::move(delegate))
          .SetTitle(kTitle)
          .AddParagraph(ui::DialogModelLabel(kBody))
          .AddOkButton(
              base::BindOnce(&UpdateBubbleDelegate::OnUpdateBubbleAccepted,
                             base::Unretained(raw)))
          .AddCancelButton(
              base::BindOnce(&UpdateBubbleDelegate::OnUpdateBubbleDeclined,
                             base::Unretained(raw)))
          .OverrideShowCloseButton(false)
          .DisableCloseOnDeactivate()
          .SetIsAlertDialog()
          .Build();
  auto bubble = std::make_unique<views::BubbleDialogModelHost>(
      std::move(model), anchor, views::BubbleBorder::TOP_RIGHT);
  views::BubbleDialogDelegate::CreateBubble(std::move(bubble))->Show();
}
