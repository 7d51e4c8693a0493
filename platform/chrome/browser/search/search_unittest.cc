/*
 * Checks which new-tab URL and state the lookup gives for a regular, an off-the-record, a guest
 * and a null profile.
 */
#include "chrome/browser/search/search.h"

#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/test/browser_task_environment.h"
#include "gtest/gtest.h"

namespace search {
namespace {

TEST(SearchTest, NewTabPageOfEachKindOfProfile) {
  content::BrowserTaskEnvironment task_environment;
  // Zelk: the lookup asks for the profile's configuration, which needs the
  // extension system's client that the browser process sets.
  struct ScopedBrowserProcess {
    ScopedBrowserProcess() { TestingBrowserProcess::CreateInstance(); }
    ~ScopedBrowserProcess() { TestingBrowserProcess::DeleteInstance(); }
  } browser_process;
  // Declared after browser_process, so it is destroyed before DeleteInstance() runs.
  TestingProfile profile;
  NewTabURLDetails regular = NewTabURLDetails::ForProfile(&profile);
  EXPECT_EQ(regular.url, GURL("chrome://new-tab-page/"));
  EXPECT_EQ(regular.state, NEW_TAB_URL_VALID);
  EXPECT_EQ(GetNewTabPageURL(&profile), GURL("chrome://new-tab-page/"));

  TestingProfile* incognito =
      TestingProfile::Builder().BuildIncognito(&profile);
  // The off-the-record check comes before the configuration lookup, so a configured page cannot
  // replace this empty URL.
  NewTabURLDetails off_the_record = NewTabURLDetails::ForProfile(incognito);
  EXPECT_TRUE(off_the_record.url.is_empty());
  EXPECT_EQ(off_the_record.state, NEW_TAB_URL_INCOGNITO);

  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetGuestSession().Build();
  EXPECT_EQ(NewTabURLDetails::ForProfile(guest.get()).state,
            NEW_TAB_URL_INCOGNITO);

  // Null skips the guest and off-the-record check and falls through to the platform's page. The
  // URL is then the same as for the regular profile, and only the state tells them apart.
  EXPECT_EQ(NewTabURLDetails::ForProfile(nullptr).state, NEW_TAB_URL_BAD);
}

}  // namespace
}  // namespace search
