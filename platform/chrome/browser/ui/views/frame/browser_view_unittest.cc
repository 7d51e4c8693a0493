// A browser window's view and the bubbles anchored in it: the dialog model's
// buttons, the window's closing, the loss of focus, what a bubble shows, and
// the windows that lack a view, a toolbar or an app menu button.
#include "chrome/browser/ui/views/frame/browser_view.h"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/views/toolbar/app_menu_button.h"
#include "chrome/browser/ui/views/toolbar/toolbar_button_provider.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"
#include "ui/base/models/dialog_model.h"
#include "ui/views/bubble/bubble_dialog_model_host.h"
#include "ui/views/bubble/headless_bubbles.h"
#include "ui/views/widget/widget.h"

namespace {

// Ties the global test browser process to a scope. The fixture declares it before the profile, so
// it exists before the profile is made and goes after it.
struct ScopedBrowserProcess {
  ScopedBrowserProcess() { TestingBrowserProcess::CreateInstance(); }
  ~ScopedBrowserProcess() { TestingBrowserProcess::DeleteInstance(); }
};

// What the buttons and the delegate's end did.
struct Record {
  int ok = 0;
  int cancel = 0;
  bool delegate_destroyed = false;
};

// Counts the button presses and notes its own destruction in a Record it does not own. The
// destructor writes to that Record, so it must outlive the dialog model that owns the delegate.
class RecordingDelegate : public ui::DialogModelDelegate {
 public:
  explicit RecordingDelegate(Record* record) : record_(record) {}
  ~RecordingDelegate() override { record_->delegate_destroyed = true; }

  void OnOk() { ++record_->ok; }
  void OnCancel() { ++record_->cancel; }

 private:
  Record* record_;
};

// Stands for a toolbar that exists but has no app menu button, as opposed to a window with no
// provider at all.
class NoButtonProvider : public ToolbarButtonProvider {
 public:
  AppMenuButton* GetAppMenuButton() override { return nullptr; }
};

class BrowserViewTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The windows must close while the profile and the records still exist. The loop then runs so
    // that bubbles closed earlier finish their deferred destruction, which writes to the records.
    BrowserList::GetInstance()->CloseAllBrowsers();
    base::RunLoop().RunUntilIdle();
  }

  // Outlives the windows, whose delegates record their end in it.
  Record* NewRecord() { return &records_.emplace_back(); }

  Browser* Open() {
    return Browser::Create(Browser::CreateParams(&profile_, true));
  }

  // Needs a browser with a view and a provider, as neither step is checked for null.
  static AppMenuButton* ButtonOf(Browser* browser) {
    return BrowserView::GetBrowserViewForBrowser(browser)
        ->toolbar_button_provider()
        ->GetAppMenuButton();
  }

  // Shows a bubble with OK and Cancel at `browser`'s app menu button, as the
  // update notice builds its own.
  views::Widget* ShowBubble(Browser* browser,
                            Record* record,
                            bool close_on_deactivate = true) {
    auto delegate = std::make_unique<RecordingDelegate>(record);
    // The pointer is taken before the builder takes ownership. The model owns the delegate along
    // with the buttons, so the unretained pointer in their callbacks stays valid for as long as
    // they can run.
    RecordingDelegate* raw = delegate.get();
    ui::DialogModel::Builder builder(std::move(delegate));
    builder.SetTitle(u"Title")
        .AddParagraph(ui::DialogModelLabel(u"Body"))
        .AddOkButton(
            base::BindOnce(&RecordingDelegate::OnOk, base::Unretained(raw)))
        .AddCancelButton(base::BindOnce(&RecordingDelegate::OnCancel,
                                        base::Unretained(raw)));
    if (!close_on_deactivate) {
      builder.DisableCloseOnDeactivate();
    }
    views::Widget* widget = views::BubbleDialogDelegate::CreateBubble(
        std::make_unique<views::BubbleDialogModelHost>(
            builder.Build(), ButtonOf(browser),
            views::BubbleBorder::TOP_RIGHT));
    widget->Show();
    return widget;
  }

  content::BrowserTaskEnvironment task_environment_;
  ScopedBrowserProcess browser_process_;
  TestingProfile profile_;
  // A list keeps its elements in place as it grows. With a vector, a second NewRecord() could move
  // the first record away from the delegate that points at it.
  std::list<Record> records_;
};

TEST_F(BrowserViewTest, BubbleShowsItsModelAtTheAnchorsWindow) {
  Browser* browser = Open();
  Record& record = *NewRecord();
  auto delegate = std::make_unique<RecordingDelegate>(&record);
  RecordingDelegate* raw = delegate.get();
  // No model owns the delegate yet, so it has nothing to refer back to.
  EXPECT_EQ(raw->dialog_model(), nullptr);
  std::unique_ptr<ui::DialogModel> model =
      ui::DialogModel::Builder(std::move(delegate))
          .SetTitle(u"New")
          .AddParagraph(ui::DialogModelLabel(u"One"))
          .AddParagraph(ui::DialogModelLabel(u"Two"))
          .AddOkButton(base::DoNothing())
          .AddCancelButton(base::DoNothing(),
                           ui::DialogModel::Button::Params().SetLabel(u"Later"))
          .OverrideShowCloseButton(false)
          .DisableCloseOnDeactivate()
          .SetIsAlertDialog()
          .Build();
  // The delegate's back-reference is the model that owns it.
  EXPECT_EQ(raw->dialog_model(), model.get());
  EXPECT_EQ(model->delegate(), raw);

  views::Widget* widget = views::BubbleDialogDelegate::CreateBubble(
      std::make_unique<views::BubbleDialogModelHost>(
          std::move(model), ButtonOf(browser), views::BubbleBorder::TOP_RIGHT));
  EXPECT_TRUE(views::GetShownBubbles().empty());  // Not before Show().
  widget->Show();

  const std::vector<views::ShownBubble> shown = views::GetShownBubbles();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].widget, widget);
  EXPECT_EQ(shown[0].title, u"New");
  EXPECT_EQ(shown[0].paragraphs, (std::vector<std::u16string>{u"One", u"Two"}));
  // The OK button was given no label and shows the default one, while "Later" replaces the default
  // of the cancel button.
  EXPECT_EQ(shown[0].buttons, (std::vector<std::u16string>{u"OK", u"Later"}));
  EXPECT_FALSE(shown[0].close_button_shown);
  EXPECT_FALSE(shown[0].close_on_deactivate);
  EXPECT_TRUE(shown[0].is_alert_dialog);
  EXPECT_EQ(shown[0].anchor_widget,
            BrowserView::GetBrowserViewForBrowser(browser)->frame());
  EXPECT_EQ(shown[0].arrow, views::BubbleBorder::TOP_RIGHT);
  EXPECT_TRUE(widget->IsActive());

  // Without the overrides: a close button, closing on deactivation, the
  // platform's default labels, no alert role.
  Record& plain = *NewRecord();
  // Showing this bubble takes the activation from the first one, which stays open only because it
  // was built with DisableCloseOnDeactivate(). Both are then listed in the order they were shown,
  // so the new one has index 1.
  ShowBubble(browser, &plain);
  const std::vector<views::ShownBubble> both = views::GetShownBubbles();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(both[1].close_button_shown);
  EXPECT_TRUE(both[1].close_on_deactivate);
  EXPECT_FALSE(both[1].is_alert_dialog);
  EXPECT_EQ(both[1].buttons, (std::vector<std::u16string>{u"OK", u"Cancel"}));
}

TEST_F(BrowserViewTest, OkAndCancelRunTheirCallbackOnceAndCloseTheBubble) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    Browser* browser = Open();
    Record& record = *NewRecord();
    views::Widget* widget = ShowBubble(browser, &record);
    // The loop must not run between this press and the repeated ones below, because widget is
    // destroyed once it does.
    EXPECT_TRUE(ok ? views::PressBubbleOk(widget)
                   : views::PressBubbleCancel(widget));
    EXPECT_EQ(record.ok, ok ? 1 : 0);
    EXPECT_EQ(record.cancel, ok ? 0 : 1);
    EXPECT_TRUE(views::GetShownBubbles().empty());
    // A closed bubble takes no second press.
    EXPECT_FALSE(views::PressBubbleOk(widget));
    EXPECT_FALSE(views::PressBubbleCancel(widget));
    // The sum is still 1, so the refused presses ran neither callback.
    EXPECT_EQ(record.ok + record.cancel, 1);
    // The bubble, its model and delegate go once the press has returned.
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(record.delegate_destroyed);
    BrowserList::GetInstance()->CloseBrowser(browser);
  }
}

TEST_F(BrowserViewTest, ClosingTheWindowDestroysItsBubblesWithoutCallbacks) {
  Browser* first = Open();
  Browser* second = Open();
  Record& in_first = *NewRecord();
  Record& in_second = *NewRecord();
  // Neither bubble may close on deactivation here. Otherwise showing the second would already
  // close the first, and the test would not show what closing the window does.
  ShowBubble(first, &in_first, /*close_on_deactivate=*/false);
  ShowBubble(second, &in_second, /*close_on_deactivate=*/false);

  BrowserList::GetInstance()->CloseBrowser(first);
  // At once, without running a button's callback; the other window's bubble
  // stays.
  EXPECT_TRUE(in_first.delegate_destroyed);
  // Closing the window is not a cancel: the delegate ends without OnCancel having run.
  EXPECT_EQ(in_first.ok + in_first.cancel, 0);
  const std::vector<views::ShownBubble> shown = views::GetShownBubbles();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].anchor_widget,
            BrowserView::GetBrowserViewForBrowser(second)->frame());
  EXPECT_FALSE(in_second.delegate_destroyed);
}

TEST_F(BrowserViewTest, ACallbackMayCloseTheBubblesOwnWindow) {
  Browser* browser = Open();
  Record& record = *NewRecord();
  auto delegate = std::make_unique<RecordingDelegate>(&record);
  // The callback below gets this pointer unretained and uses it after closing the window, which is
  // the case under test.
  RecordingDelegate* raw = delegate.get();
  std::unique_ptr<ui::DialogModel> model =
      ui::DialogModel::Builder(std::move(delegate))
          .AddOkButton(base::BindOnce(
              [](RecordingDelegate* delegate, Browser* browser) {
                // This destroys the frame the bubble is anchored in while the bubble's own button
                // callback is still running. The delegate has to survive until the press has
                // returned.
                BrowserList::GetInstance()->CloseBrowser(browser);
                delegate->OnOk();  // The delegate is still there.
              },
              base::Unretained(raw), base::Unretained(browser)))
          .Build();
  views::Widget* widget = views::BubbleDialogDelegate::CreateBubble(
      std::make_unique<views::BubbleDialogModelHost>(
          std::move(model), ButtonOf(browser), views::BubbleBorder::TOP_RIGHT));
  widget->Show();
  EXPECT_TRUE(views::PressBubbleOk(widget));
  // OnOk comes after the window's closing in the callback, so a count of 1 shows that the callback
  // ran to its end.
  EXPECT_EQ(record.ok, 1);
  EXPECT_TRUE(BrowserList::GetInstance()->empty());
  EXPECT_TRUE(views::GetShownBubbles().empty());
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(record.delegate_destroyed);
}

TEST_F(BrowserViewTest, LosingFocusClosesOnlyABubbleThatClosesOnDeactivate) {
  struct Case {
    const char* name;
    bool close_on_deactivate;
    bool by_other_window;  // Else the focus leaves the browser.
  };
  // Each closing rule is paired with each way of losing focus, so the outcome can be seen to
  // depend on the first flag alone.
  const Case kCases[] = {
      {"closes, another window activated", true, true},
      {"closes, focus elsewhere", true, false},
      {"stays, another window activated", false, true},
      {"stays, focus elsewhere", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Browser* anchor = Open();
    Browser* other = Open();
    // The other window was opened later, so the anchor's window is activated again to have the
    // bubble start out in the active one.
    BrowserView::GetBrowserViewForBrowser(anchor)->Activate();
    Record& record = *NewRecord();
    views::Widget* widget = ShowBubble(anchor, &record, c.close_on_deactivate);
    ASSERT_TRUE(widget->IsActive());
    if (c.by_other_window) {
      BrowserView::GetBrowserViewForBrowser(other)->Activate();
      EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(), other);
    } else {
      EXPECT_TRUE(views::DeactivateBubble(widget));
    }
    // The bubble leaves the list of shown ones at once, but its delegate is checked only after the
    // loop has run, since destruction may be deferred.
    EXPECT_EQ(views::GetShownBubbles().size(), c.close_on_deactivate ? 0u : 1u);
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(record.delegate_destroyed, c.close_on_deactivate);
    // Closing through loss of focus runs no button callback, not even the cancel one.
    EXPECT_EQ(record.ok + record.cancel, 0);
    // A bubble that stayed open goes with its window here, so the next case counts from zero
    // again.
    BrowserList::GetInstance()->CloseAllBrowsers();
  }
}

TEST_F(BrowserViewTest, WindowsMayLackAViewAToolbarOrAnAppMenuButton) {
  EXPECT_EQ(BrowserView::GetBrowserViewForBrowser(nullptr), nullptr);
  Browser::CreateParams params(&profile_, true);
  // Without this flag Create would also make a window. With it browser->window() is null, and so
  // is the view looked up from it.
  params.skip_window_creation_for_testing = true;
  Browser* viewless = Browser::Create(params);
  ASSERT_TRUE(viewless);
  EXPECT_EQ(BrowserView::GetBrowserViewForBrowser(viewless), nullptr);
  // A browser without a window still counts as the last active one, so code that starts from
  // GetLastActive() must be ready for a null view.
  EXPECT_EQ(BrowserList::GetInstance()->GetLastActive(), viewless);

  Browser* browser = Open();
  BrowserView* view = BrowserView::GetBrowserViewForBrowser(browser);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->browser(), browser);
  ASSERT_TRUE(ButtonOf(browser));
  // The button reaches the window's frame through the view tree, which is how a bubble anchored to
  // it finds its window.
  EXPECT_EQ(ButtonOf(browser)->GetWidget(), view->frame());
  EXPECT_TRUE(view->IsActive());

  NoButtonProvider no_button;
  view->SetToolbarButtonProvider(&no_button);
  // There are two separate ways to have no button: a provider that returns null, as here, and a
  // null provider, as below. A caller has to check for both.
  EXPECT_EQ(view->toolbar_button_provider()->GetAppMenuButton(), nullptr);
  // The view keeps only a plain pointer and lives until TearDown, so the local provider must be
  // taken out before it goes out of scope.
  view->SetToolbarButtonProvider(nullptr);
  EXPECT_EQ(view->toolbar_button_provider(), nullptr);
}

}  // namespace
