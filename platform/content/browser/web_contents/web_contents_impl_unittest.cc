/*
 * Checks what a tab tells its observers and keeps for its per-tab data: the order of events at its
 * end, visibility changes, moving an observer to another tab, and the span of the loading state.
 * The observer classes append lines to the fixture's shared log, so one ordered comparison proves
 * both what was heard and in which order. Tabs and observers are locals of each test and therefore
 * end before the fixture's log and browser context, which they point to.
 */
#include "content/browser/web_contents/web_contents_impl.h"

#include <memory>
#include <string>
#include <vector>

#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "content/public/test/browser_task_environment.h"
#include "content/public/test/navigation_simulator.h"
#include "content/public/test/test_browser_context.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content {
namespace {

using ::testing::ElementsAre;

// Per-tab data that is also an observer of its tab, the way a tab helper
// usually is; it logs what it sees, up to its own end.
class TabHelper : public WebContentsObserver,
                  public WebContentsUserData<TabHelper> {
 public:
  // Reads the tab through the user-data base's reference, because the observer base's pointer is
  // cleared when the tab ends.
  ~TabHelper() override {
    // The tab is still whole when its user data ends.
    log_->push_back("helper ends at " +
                    GetWebContents().GetLastCommittedURL().spec());
  }

  void DidFinishNavigation(NavigationHandle* handle) override {
    log_->push_back("helper saw " + handle->GetURL().spec());
  }
  void WebContentsDestroyed() override {
    log_->push_back("helper heard the tab end");
  }

  int id() const { return id_; }

 private:
  friend WebContentsUserData;
  // Private, so a helper comes only from the user-data base, the friend above. The arguments given
  // to CreateForWebContents after the tab arrive here as `log` and `id`. Both bases must be given
  // the same tab.
  TabHelper(WebContents* contents, std::vector<std::string>* log, int id)
      : WebContentsObserver(contents),
        WebContentsUserData<TabHelper>(*contents),
        log_(log),
        id_(id) {}

  std::vector<std::string>* log_;
  int id_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

// Defines the key that the DECL line inside the class declares; the per-tab lookup finds the
// helper by it.
WEB_CONTENTS_USER_DATA_KEY_IMPL(TabHelper);

class LoggingObserver : public WebContentsObserver {
 public:
  LoggingObserver(WebContents* contents,
                  std::string name,
                  std::vector<std::string>* log)
      : WebContentsObserver(contents), name_(std::move(name)), log_(log) {}

  // Logs the enum's number, so the expected lines read 0 for hidden, 1 for occluded and 2 for
  // visible.
  void OnVisibilityChanged(Visibility visibility) override {
    log_->push_back(name_ + " visibility " +
                    std::to_string(static_cast<int>(visibility)));
  }
  void WebContentsDestroyed() override {
    log_->push_back(name_ + " heard the tab end");
  }

 private:
  std::string name_;
  // Not owned; it must outlive the observer, which writes to it even while a tab is being
  // destroyed.
  std::vector<std::string>* log_;
};

class WebContentsImplTest : public testing::Test {
 protected:
  std::unique_ptr<WebContents> CreateTab(bool hidden = false) {
    WebContents::CreateParams params(&context_);
    params.initially_hidden = hidden;
    return WebContents::Create(params);
  }

  // Declared first so that it exists before the context and is destroyed after it.
  BrowserTaskEnvironment task_environment_;
  TestBrowserContext context_;
  std::vector<std::string> log_;
};

TEST_F(WebContentsImplTest, UserDataIsOnePerTabAndEndsAfterTheObserversHeard) {
  std::unique_ptr<WebContents> tab = CreateTab();
  std::unique_ptr<WebContents> other_tab = CreateTab();
  EXPECT_EQ(TabHelper::FromWebContents(tab.get()), nullptr);
  TabHelper::CreateForWebContents(tab.get(), &log_, 1);
  // The tab already has a helper, so this call changes nothing: the id stays 1 below.
  TabHelper::CreateForWebContents(tab.get(), &log_, 2);
  TabHelper* helper = TabHelper::FromWebContents(tab.get());
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(helper->id(), 1);
  EXPECT_EQ(&helper->GetWebContents(), tab.get());
  EXPECT_EQ(helper->web_contents(), tab.get());
  EXPECT_EQ(TabHelper::FromWebContents(other_tab.get()), nullptr);
  EXPECT_EQ(
      TabHelper::GetOrCreateForWebContents(other_tab.get(), &log_, 3)->id(), 3);

  // Registered after the helper, which registered itself in its constructor, so it comes second in
  // the log.
  LoggingObserver observer(tab.get(), "observer", &log_);
  NavigationSimulator::NavigateAndCommitFromBrowser(tab.get(),
                                                    GURL("https://a.test/"));
  // Ending the tab notifies the observers first, in the order they registered, and destroys the
  // user data afterwards. The helper's last line still holds the committed URL, which shows that
  // the tab's state outlives its user data.
  tab.reset();
  EXPECT_THAT(log_, ElementsAre("helper saw https://a.test/",
                                "helper heard the tab end",
                                "observer heard the tab end",
                                "helper ends at https://a.test/"));
  // The observer outlives its tab here and must be left detached rather than pointing at freed
  // memory.
  EXPECT_EQ(observer.web_contents(), nullptr);

  log_.clear();
  // Removing the data destroys the helper while its tab lives on, so no line about the tab's end
  // is logged. The URL part is empty because this tab never committed a navigation.
  TabHelper::RemoveFromWebContents(other_tab.get());
  EXPECT_THAT(log_, ElementsAre("helper ends at "));
  EXPECT_EQ(TabHelper::FromWebContents(other_tab.get()), nullptr);
}

TEST_F(WebContentsImplTest, ObserversHearVisibilityOnlyWhenItChanges) {
  std::unique_ptr<WebContents> tab = CreateTab(/*hidden=*/true);
  EXPECT_EQ(tab->GetVisibility(), Visibility::HIDDEN);
  LoggingObserver first(tab.get(), "first", &log_);
  LoggingObserver second(tab.get(), "second", &log_);

  // The tab starts hidden, so WasHidden changes nothing. WasOccluded gives the lines with 1, the
  // first WasShown those with 2, and the repeated WasShown gives none: three effective states, two
  // notifications for each observer.
  tab->WasHidden();
  tab->WasOccluded();
  tab->WasShown();
  tab->WasShown();
  EXPECT_EQ(tab->GetVisibility(), Visibility::VISIBLE);
  EXPECT_THAT(log_, ElementsAre("first visibility 1", "second visibility 1",
                                "first visibility 2", "second visibility 2"));
  EXPECT_EQ(CreateTab()->GetVisibility(), Visibility::VISIBLE);
}

TEST_F(WebContentsImplTest, ObserverMovesBetweenTabs) {
  std::unique_ptr<WebContents> first_tab = CreateTab();
  std::unique_ptr<WebContents> second_tab = CreateTab();
  LoggingObserver observer(first_tab.get(), "observer", &log_);
  // Observing a second tab ends the observation of the first, so an observer has at most one tab.
  observer.Observe(second_tab.get());
  EXPECT_EQ(observer.web_contents(), second_tab.get());
  // Neither this change nor the end of the first tab below is logged; the single line with 0 comes
  // from the second tab.
  first_tab->WasHidden();
  second_tab->WasHidden();
  first_tab.reset();
  EXPECT_THAT(log_, ElementsAre("observer visibility 0"));

  // A null tab only detaches the observer, so showing the second tab adds nothing to the log.
  observer.Observe(nullptr);
  second_tab->WasShown();
  EXPECT_THAT(log_, ElementsAre("observer visibility 0"));
  EXPECT_EQ(observer.web_contents(), nullptr);
}

TEST_F(WebContentsImplTest, LoadingLastsFromTheStartToTheDocumentsLoad) {
  std::unique_ptr<WebContents> tab = CreateTab();
  EXPECT_FALSE(tab->IsLoading());
  EXPECT_TRUE(tab->GetLastCommittedURL().is_empty());

  auto simulator = NavigationSimulator::CreateBrowserInitiated(
      GURL("https://a.test/"), tab.get());
  // Holds the document's load open after the commit, so that the test can look at the tab between
  // the two.
  simulator->SetKeepLoading(true);
  simulator->Start();
  EXPECT_TRUE(tab->IsLoading());
  simulator->Commit();
  // The commit already updates the URL but does not end the loading; that takes StopLoading below.
  EXPECT_TRUE(tab->IsLoading());
  EXPECT_EQ(tab->GetLastCommittedURL(), GURL("https://a.test/"));
  simulator->StopLoading();
  EXPECT_FALSE(tab->IsLoading());
}

}  // namespace
}  // namespace content
