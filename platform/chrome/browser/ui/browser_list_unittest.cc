// The windows and their tabs: the list's two orders, closing by profile, a
// window's tab strip keeping one active tab as tabs come and go.
#include "chrome/browser/ui/browser_list.h"

#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"

namespace {

// The browser process first: a window's commands ask the profile's
// configuration, whose extension registry needs the browser's extension
// client.
struct ScopedBrowserProcess {
  ScopedBrowserProcess() { TestingBrowserProcess::CreateInstance(); }
  ~ScopedBrowserProcess() { TestingBrowserProcess::DeleteInstance(); }
};

class BrowserListTest : public ::testing::Test {
 protected:
  void TearDown() override { BrowserList::GetInstance()->CloseAllBrowsers(); }

  Browser* Open(Profile* profile) {
    return Browser::Create(Browser::CreateParams(profile, true));
  }

  content::BrowserTaskEnvironment task_environment_;
  ScopedBrowserProcess browser_process_;
  TestingProfile profile_;
};

TEST_F(BrowserListTest, OrdersByOpeningAndByActivationAndClosesByProfile) {
  BrowserList* list = BrowserList::GetInstance();
  Profile* incognito = TestingProfile::Builder().BuildIncognito(&profile_);
  TestingProfile other;
  Browser* first = Open(&profile_);
  Browser* second = Open(incognito);
  Browser* third = Open(&other);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(list->browsers(), (std::vector<Browser*>{first, second, third}));
  EXPECT_EQ(list->GetLastActive(), third);

  BrowserList::SetLastActive(first);
  EXPECT_EQ(list->GetLastActive(), first);
  EXPECT_EQ(list->browsers_ordered_by_activation().front(), second);
  EXPECT_EQ(list->browsers(), (std::vector<Browser*>{first, second, third}));

  // The profile's windows go, its incognito window with them.
  list->CloseAllBrowsersWithProfile(&profile_);
  EXPECT_EQ(list->browsers(), (std::vector<Browser*>{third}));
  EXPECT_EQ(list->GetLastActive(), third);
  BrowserList::SetLastActive(first);  // Closed: ignored.
  EXPECT_EQ(list->GetLastActive(), third);

  // A window ends before its profile, as the browser closes a profile's
  // windows before the profile goes.
  list->CloseAllBrowsersWithProfile(&other);
  EXPECT_TRUE(list->browsers().empty());
}

TEST_F(BrowserListTest, TabStripKeepsOneActiveTab) {
  TabStripModel strip;
  std::vector<content::WebContents*> tabs;
  for (int i = 0; i < 3; ++i) {
    auto contents = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    tabs.push_back(contents.get());
    strip.AppendWebContents(std::move(contents), /*foreground=*/i == 0);
  }
  EXPECT_EQ(strip.active_index(), 0);
  strip.ActivateTabAt(2);
  strip.ActivateTabAt(7);  // Out of range: ignored.
  EXPECT_EQ(strip.GetActiveWebContents(), tabs[2]);

  // Closing a tab before the active one keeps the same tab active; closing the
  // active one activates the tab before it.
  EXPECT_TRUE(strip.DetachWebContentsAtForInsertion(0));
  EXPECT_EQ(strip.GetActiveWebContents(), tabs[2]);
  EXPECT_TRUE(strip.DetachWebContentsAtForInsertion(1));
  EXPECT_EQ(strip.GetActiveWebContents(), tabs[1]);
  EXPECT_FALSE(strip.DetachWebContentsAtForInsertion(5));
  EXPECT_TRUE(strip.DetachWebContentsAtForInsertion(0));
  EXPECT_EQ(strip.active_index(), TabStripModel::kNoTab);
  EXPECT_EQ(strip.GetActiveWebContents(), nullptr);
}

}  // namespace
