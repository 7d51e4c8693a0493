// The page context menu as each kind of click builds it, with the profile's
// configuration locked, unlocked for developer tools, and absent: the whole
// item lists, the developer commands' enabled state, QR-code availability, the
// link's off-the-record route, and menus whose tab or profile is going away.
#include <memory>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/values.h"
#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/prefs/incognito_mode_prefs.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"
#include "zelk/test/config_test_base.h"

namespace {

using MediaType = blink::mojom::ContextMenuDataMediaType;

// A separator in an expected list.
constexpr int kSep = -1;

// The kind of click decides which fields ParamsFor() fills in, and with them which sections the
// menu gets. Traces print it as a number, from 0 for kPage to 5 for kFrame.
enum class Click { kPage, kLink, kImage, kVideo, kAudio, kFrame };

// Each kind adds just the fields that tell it apart; the rest keep their defaults. The page
// address is set for every kind, so a link or image click still carries an https page address
// beneath its own.
content::ContextMenuParams ParamsFor(Click click) {
  content::ContextMenuParams params;
  params.page_url = GURL("https://example.com/page");
  switch (click) {
    case Click::kPage:
      break;
    case Click::kLink:
      params.link_url = GURL("https://example.com/link");
      break;
    case Click::kImage:
      params.media_type = MediaType::kImage;
      // Marks the pixels as loaded. Without it the image search item goes away, which
      // SearchItemsFollowThePlatformWithoutConfig checks by clearing the flag.
      params.has_image_contents = true;
      params.src_url = GURL("https://example.com/a.png");
      break;
    case Click::kVideo:
      params.media_type = MediaType::kVideo;
      params.src_url = GURL("https://example.com/a.webm");
      break;
    case Click::kAudio:
      params.media_type = MediaType::kAudio;
      params.src_url = GURL("https://example.com/a.ogg");
      break;
    case Click::kFrame:
      params.frame_url = GURL("https://example.com/frame");
      break;
  }
  return params;
}

// Flattens a menu to one number per entry so that whole lists compare with a single EXPECT_EQ.
// Separators are recognised by type and become kSep, whatever their command_id. A submenu counts
// as its own command only; its children need a second call on item.submenu.
std::vector<int> Ids(
    const std::vector<RenderViewContextMenu::MenuItem>& items) {
  std::vector<int> ids;
  for (const RenderViewContextMenu::MenuItem& item : items) {
    ids.push_back(item.type == RenderViewContextMenu::ItemType::kSeparator
                      ? kSep
                      : item.command_id);
  }
  return ids;
}

// Shared by page and frame clicks. It ends inside the section that holds save and print, so the
// next part joins that section unless it begins with kSep.
const std::vector<int> kPageStart = {IDC_BACK, IDC_FORWARD,   IDC_RELOAD,
                                     kSep,     IDC_SAVE_PAGE, IDC_PRINT};
// The whole link menu up to the developer section. It is the same with a locked configuration and
// with none.
const std::vector<int> kLinkItems = {IDC_CONTENT_CONTEXT_OPENLINKNEWTAB,
                                     IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW,
                                     IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD,
                                     kSep,
                                     IDC_CONTENT_CONTEXT_SAVELINKAS,
                                     IDC_CONTENT_CONTEXT_COPYLINKLOCATION};
const std::vector<int> kImageStart = {
    IDC_CONTENT_CONTEXT_OPENIMAGENEWTAB, IDC_CONTENT_CONTEXT_SAVEIMAGEAS,
    IDC_CONTENT_CONTEXT_COPYIMAGE, IDC_CONTENT_CONTEXT_COPYIMAGELOCATION};
// Video and audio clicks both start like this. They differ only in the search item a video gets
// when there is no configuration.
const std::vector<int> kMediaStart = {IDC_CONTENT_CONTEXT_PLAYPAUSE,
                                      IDC_CONTENT_CONTEXT_MUTE,
                                      IDC_CONTENT_CONTEXT_LOOP,
                                      IDC_CONTENT_CONTEXT_CONTROLS,
                                      kSep,
                                      IDC_CONTENT_CONTEXT_SAVEAVAS};

// Adds no separators of its own, so a part that opens a new section must bring its leading kSep.
// For a locked page click, 6 entries of kPageStart, 1 for send-tab and 2 of locked_dev make a list
// of 9.
std::vector<int> Join(std::vector<std::vector<int>> parts) {
  std::vector<int> all;
  for (const std::vector<int>& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// The order matters: DeveloperCommandsFollowTheSessionUnlock matches its expected states to this
// array by index. A command can be asked for its state by id even when the menu does not list it,
// as IDC_VIEW_SOURCE is for a frame click.
constexpr int kDevCommands[] = {
    IDC_CONTENT_CONTEXT_INSPECTELEMENT,
    IDC_CONTENT_CONTEXT_INSPECTBACKGROUNDPAGE,
    IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP,
    IDC_CONTENT_CONTEXT_RESTART_PACKAGED_APP,
    IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM,
    IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM,
    IDC_VIEW_SOURCE,
    IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE};

// Opens tabs in real browser windows and builds menus without showing them. Locked and unlocked
// come from the session flag on the Config of profile(); "no configuration" comes from an
// off-the-record profile, for which get_config() returns null.
class RenderViewContextMenuTest : public zelk::test::ConfigTestBase {
 protected:
  // Tabs must not outlive their profile, so the windows and the loose tab go before the base class
  // tears down.
  void TearDown() override {
    BrowserList::GetInstance()->CloseAllBrowsers();
    loose_tab_.reset();
    zelk::test::ConfigTestBase::TearDown();
  }

  // A profile the configuration does not serve.
  Profile* ProfileWithoutConfig() {
    // The unique ID makes every call create a separate off-the-record profile rather than return
    // an earlier one. The profile belongs to profile(), so callers hold a plain pointer and must
    // not delete it.
    return profile()->GetOffTheRecordProfile(
        Profile::OTRProfileID::CreateUniqueForTesting(),
        /*create_if_needed=*/true);
  }

  // A tab in a new window of `profile`.
  content::WebContents* TabIn(Profile* profile) {
    // The window is not handed back to the caller; TearDown() reaches it through BrowserList.
    Browser* browser =
        Browser::Create(Browser::CreateParams(profile, /*user_gesture=*/true));
    EXPECT_TRUE(browser);
    // The tab strip takes ownership of the new contents. Adding them in the foreground makes them
    // the active tab, which is why the active contents returned below are the ones just added.
    browser->tab_strip_model()->AppendWebContents(
        content::WebContents::Create(
            content::WebContents::CreateParams(profile)),
        /*foreground=*/true);
    return browser->tab_strip_model()->GetActiveWebContents();
  }

  // Init() fills the item list, so session flag, preferences and search engine have to be set
  // before this is called. Enabled states are asked of the finished menu and can still change
  // afterwards, as InspectAsksThePlatformsPermission shows.
  std::unique_ptr<RenderViewContextMenu> Menu(
      content::WebContents* tab,
      const content::ContextMenuParams& params) {
    auto menu = std::make_unique<RenderViewContextMenu>(tab, params);
    menu->Init();
    return menu;
  }

  // Holds a tab that is in no window, so closing the browsers does not destroy it and TearDown()
  // has to reset it. Members are destroyed only after TearDown(), which would be too late.
  std::unique_ptr<content::WebContents> loose_tab_;
};

// Compares complete lists, so an extra, missing or misplaced item fails as well as a wrong one.
TEST_F(RenderViewContextMenuTest, ItemsFollowTheConfiguration) {
  // Inspect is listed even while locked; the lock shows in its enabled state, which the next test
  // covers. Despite the name, this is also the expected tail for unlocked frame and image clicks
  // and for every click without a configuration.
  const std::vector<int> locked_dev = {kSep,
                                       IDC_CONTENT_CONTEXT_INSPECTELEMENT};
  // View page source comes before inspect and shares its section, so there is one separator, not
  // two.
  const std::vector<int> unlocked_page_dev = {
      kSep, IDC_VIEW_SOURCE, IDC_CONTENT_CONTEXT_INSPECTELEMENT};
  // The frame source item is listed whether or not developer tools are unlocked. Only view page
  // source appears and disappears with the lock.
  const std::vector<int> frame_items = {kSep,
                                        IDC_CONTENT_CONTEXT_VIEWFRAMESOURCE,
                                        IDC_CONTENT_CONTEXT_RELOADFRAME};
  // Continues the section that kPageStart leaves open, then gives the QR code a section of its
  // own. With a configuration only IDC_SEND_TAB_TO_SELF is left of these five entries.
  const std::vector<int> open_page_end = {
      IDC_ROUTE_MEDIA, IDC_CONTENT_CONTEXT_LENS_REGION_SEARCH,
      IDC_SEND_TAB_TO_SELF, kSep, IDC_CONTENT_CONTEXT_GENERATE_QR_CODE};
  enum class Config { kLocked, kUnlocked, kNone };
  struct Case {
    Config config;
    Click click;
    std::vector<int> expected;
  } cases[] = {
      // Every flag false: no Lens, cast or QR-code item, developer section
      // without view page source.
      {Config::kLocked, Click::kPage,
       Join({kPageStart, {IDC_SEND_TAB_TO_SELF}, locked_dev})},
      {Config::kLocked, Click::kLink, Join({kLinkItems, locked_dev})},
      {Config::kLocked, Click::kImage, Join({kImageStart, locked_dev})},
      {Config::kLocked, Click::kVideo, Join({kMediaStart, locked_dev})},
      {Config::kLocked, Click::kAudio, Join({kMediaStart, locked_dev})},
      {Config::kLocked, Click::kFrame,
       Join({kPageStart, {IDC_SEND_TAB_TO_SELF}, frame_items, locked_dev})},
      // Developer tools unlocked: view page source for pages only.
      {Config::kUnlocked, Click::kPage,
       Join({kPageStart, {IDC_SEND_TAB_TO_SELF}, unlocked_page_dev})},
      {Config::kUnlocked, Click::kFrame,
       Join({kPageStart, {IDC_SEND_TAB_TO_SELF}, frame_items, locked_dev})},
      {Config::kUnlocked, Click::kImage, Join({kImageStart, locked_dev})},
      // No configuration: the platform's items, but no view page source.
      {Config::kNone, Click::kPage,
       Join({kPageStart, open_page_end, locked_dev})},
      {Config::kNone, Click::kImage,
       Join({kImageStart,
             {IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE,
              IDC_CONTENT_CONTEXT_GENERATE_QR_CODE},
             locked_dev})},
      {Config::kNone, Click::kVideo,
       Join({kMediaStart,
             {IDC_ROUTE_MEDIA, IDC_CONTENT_CONTEXT_SEARCHLENSFORVIDEOFRAME},
             locked_dev})},
      {Config::kNone, Click::kAudio,
       Join({kMediaStart, {IDC_ROUTE_MEDIA}, locked_dev})},
      {Config::kNone, Click::kLink, Join({kLinkItems, locked_dev})},
  };
  // One tab per profile serves all rows, since a fresh menu is built for each row after the flag
  // is set.
  content::WebContents* configured_tab = TabIn(profile());
  content::WebContents* unconfigured_tab = TabIn(ProfileWithoutConfig());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "config " << static_cast<int>(c.config)
                                    << " click " << static_cast<int>(c.click));
    // Set on every row because the flag stays on the Config: without this an unlocked row would
    // leak into the next. In the kNone rows it has no effect on the result, as their tab belongs
    // to the other profile.
    GetConfig()->set_devtools_enabled_for_session(c.config ==
                                                  Config::kUnlocked);
    std::unique_ptr<RenderViewContextMenu> menu =
        Menu(c.config == Config::kNone ? unconfigured_tab : configured_tab,
             ParamsFor(c.click));
    EXPECT_EQ(Ids(menu->items()), c.expected);
  }
}

// A frame click is used throughout, yet page commands are checked too, because the state is asked
// by id and not read from the item list.
TEST_F(RenderViewContextMenuTest, DeveloperCommandsFollowTheSessionUnlock) {
  base::test::ScopedFeatureList submenu;
  // Turns the inspect entry into a submenu for every row, until the list object leaves scope at
  // the end of the test.
  submenu.InitAndEnableFeature(features::kContextMenuInspectSubmenu);
  content::WebContents* tab = TabIn(profile());
  // With script on, the first two rows differ only in the lock, so the lock alone switches all
  // eight commands. In the third, the lock is open but script is off: indexes 0 and 1 (inspect)
  // and 6 and 7 (the two source views) turn false, while 2 to 5, the packaged-app and submenu
  // commands, stay true.
  struct Case {
    bool unlocked;
    bool javascript;
    // Enabled state of kDevCommands, in order.
    std::vector<bool> enabled;
  } cases[] = {
      {false, true, {false, false, false, false, false, false, false, false}},
      {true, true, {true, true, true, true, true, true, true, true}},
      // Inspect needs script; view source asks inspect first.
      {true, false, {false, false, true, true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked
                                    << " javascript " << c.javascript);
    GetConfig()->set_devtools_enabled_for_session(c.unlocked);
    profile()->GetPrefs()->SetBoolean(prefs::kWebKitJavascriptEnabled,
                                      c.javascript);
    std::unique_ptr<RenderViewContextMenu> menu =
        Menu(tab, ParamsFor(Click::kFrame));
    std::vector<bool> enabled;
    for (int id : kDevCommands) {
      enabled.push_back(menu->IsCommandIdEnabled(id));
    }
    EXPECT_EQ(enabled, c.enabled);
    // The inspect entry is the platform's submenu either way.
    ASSERT_FALSE(menu->items().empty());
    // Inspect is the last entry of the developer section, which closes the menu. The reference
    // points into the menu's own list, so it is good only while this row's menu lives; back()
    // needs the check for a non-empty list above.
    const RenderViewContextMenu::MenuItem& inspect = menu->items().back();
    EXPECT_EQ(inspect.type, RenderViewContextMenu::ItemType::kSubmenu);
    EXPECT_EQ(Ids(inspect.submenu),
              (std::vector<int>{
                  IDC_CONTENT_CONTEXT_INSPECTELEMENT_SUBMENU_ITEM,
                  IDC_CONTENT_CONTEXT_INSPECTACCESSIBILITY_SUBMENU_ITEM}));
  }
}

// The session unlock is necessary but not sufficient: a URL policy on the developer tools' own
// scheme still disables inspect. View source falls with it, because it asks inspect first, while
// reloading a packaged app depends on neither and stays enabled.
TEST_F(RenderViewContextMenuTest, InspectAsksThePlatformsPermission) {
  GetConfig()->set_devtools_enabled_for_session(true);
  content::WebContents* tab = TabIn(profile());
  base::Value::List blocklist;
  blocklist.Append("devtools://*");
  profile()->GetPrefs()->SetList(prefs::kUrlBlocklist, std::move(blocklist));
  std::unique_ptr<RenderViewContextMenu> menu =
      Menu(tab, ParamsFor(Click::kPage));
  EXPECT_FALSE(menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_INSPECTELEMENT));
  EXPECT_FALSE(menu->IsCommandIdEnabled(IDC_VIEW_SOURCE));
  EXPECT_TRUE(
      menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_RELOAD_PACKAGED_APP));
  // With the check moved to the window's opening, inspect stays enabled.
  base::test::ScopedFeatureList on_open;
  // Switched on after the menu was built, and the same menu changes its answer: the feature is
  // read on each IsCommandIdEnabled() call, not stored by Init().
  on_open.InitAndEnableFeature(
      features::kContextMenuInspectChecksPermissionOnOpen);
  EXPECT_TRUE(menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_INSPECTELEMENT));
}

TEST_F(RenderViewContextMenuTest,
       DeveloperToolsFrontEndGetsNoDeveloperSection) {
  // Unlocked first, so that a missing section can only be due to the page address.
  GetConfig()->set_devtools_enabled_for_session(true);
  content::WebContents* tab = TabIn(profile());
  content::ContextMenuParams params;
  params.page_url = GURL("devtools://devtools/bundled/inspector.html");
  EXPECT_FALSE(
      Menu(tab, params)->HasCommand(IDC_CONTENT_CONTEXT_INSPECTELEMENT));
  // The query string alone brings the section back for the same front-end page.
  params.page_url =
      GURL("devtools://devtools/bundled/inspector.html?debugFrontend=true");
  EXPECT_TRUE(
      Menu(tab, params)->HasCommand(IDC_CONTENT_CONTEXT_INSPECTELEMENT));
  EXPECT_TRUE(Menu(tab, params)->HasCommand(IDC_VIEW_SOURCE));
}

// Runs on a profile without a configuration, since a locked one drops the QR-code item for every
// address and would hide the rules tested here.
TEST_F(RenderViewContextMenuTest, QRCodesOnlyForWebAddressesOfWindowedTabs) {
  Profile* open = ProfileWithoutConfig();
  content::WebContents* tab = TabIn(open);
  loose_tab_ =
      content::WebContents::Create(content::WebContents::CreateParams(open));
  // Puts the address where the code would take it from: the image source for an image click, the
  // page address otherwise. It also checks that the item is listed exactly when it is enabled, so
  // each call below covers both.
  auto qr = [&](content::WebContents* in, Click click, const char* url) {
    content::ContextMenuParams params = ParamsFor(click);
    (click == Click::kImage ? params.src_url : params.page_url) = GURL(url);
    std::unique_ptr<RenderViewContextMenu> menu = Menu(in, params);
    const bool enabled =
        menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_GENERATE_QR_CODE);
    EXPECT_EQ(enabled, menu->HasCommand(IDC_CONTENT_CONTEXT_GENERATE_QR_CODE));
    return enabled;
  };
  EXPECT_TRUE(qr(tab, Click::kPage, "http://example.com/"));
  EXPECT_TRUE(qr(tab, Click::kImage, "https://example.com/a.png"));
  EXPECT_FALSE(qr(tab, Click::kPage, "file:///tmp/page.html"));
  EXPECT_FALSE(qr(tab, Click::kPage, "chrome://settings/"));
  // The page address is still the https one from ParamsFor(), so it is the image's own address
  // that is judged, with no fallback to the page.
  EXPECT_FALSE(qr(tab, Click::kImage, "data:image/png;base64,AA=="));
  // A tab that belongs to no window.
  EXPECT_FALSE(qr(loose_tab_.get(), Click::kPage, "https://example.com/"));

  // Two independent switches, one in the profile's preferences and one browser-wide in local
  // state. The first is turned back on before the second is turned off, so each is seen to disable
  // the item alone.
  open->GetPrefs()->SetBoolean(prefs::kDesktopSharingHubEnabled, false);
  EXPECT_FALSE(qr(tab, Click::kPage, "https://example.com/"));
  open->GetPrefs()->SetBoolean(prefs::kDesktopSharingHubEnabled, true);
  g_browser_process->local_state()->SetBoolean(prefs::kQRCodeGeneratorEnabled,
                                               false);
  EXPECT_FALSE(qr(tab, Click::kPage, "https://example.com/"));
}

TEST_F(RenderViewContextMenuTest, SearchItemsFollowThePlatformWithoutConfig) {
  Profile* open = ProfileWithoutConfig();
  content::WebContents* tab = TabIn(open);
  // Can search by image but not through Lens, so which commands it gets depends on the policy
  // value in each row. The text-only engine below names no image support and gets no search item
  // at all.
  const DefaultSearchEngine other{.short_name = "Other",
                                  .supports_image_search = true,
                                  .is_lens_capable = false};
  const DefaultSearchEngine text_only{.short_name = "Text"};
  // The policy value can change the label, the command or both. With a null engine, 0 and 1 give
  // the same image command under different labels; with "Other" on a page click, 0 gives the Lens
  // region command and 1 the web one.
  struct Case {
    const DefaultSearchEngine* engine;
    int lens_overlay_policy;
    Click click;
    // The search item, or 0 for none.
    int id;
    std::string label;
  } cases[] = {
      {nullptr, 0, Click::kImage, IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE,
       "Search image with Lens"},
      {nullptr, 1, Click::kImage, IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE,
       "Search Example Search for image"},
      {&other, 1, Click::kImage, IDC_CONTENT_CONTEXT_SEARCHWEBFORIMAGE,
       "Search Other for image"},
      {&text_only, 0, Click::kImage, 0, ""},
      {&other, 1, Click::kVideo, IDC_CONTENT_CONTEXT_SEARCHWEBFORVIDEOFRAME,
       "Search Other for video frame"},
      {&other, 0, Click::kPage, IDC_CONTENT_CONTEXT_LENS_REGION_SEARCH,
       "Search with Lens"},
      {&other, 1, Click::kPage, IDC_CONTENT_CONTEXT_WEB_REGION_SEARCH,
       "Search images with Other"},
      {&text_only, 1, Click::kPage, 0, ""},
  };
  constexpr int kSearchIds[] = {IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE,
                                IDC_CONTENT_CONTEXT_SEARCHWEBFORIMAGE,
                                IDC_CONTENT_CONTEXT_SEARCHLENSFORVIDEOFRAME,
                                IDC_CONTENT_CONTEXT_SEARCHWEBFORVIDEOFRAME,
                                IDC_CONTENT_CONTEXT_LENS_REGION_SEARCH,
                                IDC_CONTENT_CONTEXT_WEB_REGION_SEARCH};
  for (const Case& c : cases) {
    // The row is a reference into the array, so subtracting the array's start gives its index.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    RenderViewContextMenu::SetDefaultSearchEngineForTesting(c.engine);
    open->GetPrefs()->SetInteger(prefs::kLensOverlaySettings,
                                 c.lens_overlay_policy);
    std::unique_ptr<RenderViewContextMenu> menu = Menu(tab, ParamsFor(c.click));
    // Gathers every search item as "id label", whichever of the six commands it uses. A second
    // search item, or the right one under a wrong label, therefore fails too.
    std::vector<std::string> found;
    for (const RenderViewContextMenu::MenuItem& item : menu->items()) {
      for (int id : kSearchIds) {
        if (item.command_id == id) {
          found.push_back(std::to_string(id) + " " + item.label);
        }
      }
    }
    // An id of 0 means the menu must hold none of the six, so the expected list is empty.
    EXPECT_EQ(found, c.id ? std::vector<std::string>{std::to_string(c.id) +
                                                     " " + c.label}
                          : std::vector<std::string>{});
  }
  // The engine override is static and the engines are locals of this test, so it must be undone
  // before they go. The checks below then run with the null engine.
  RenderViewContextMenu::SetDefaultSearchEngineForTesting(nullptr);
  // An image whose pixels have not loaded cannot be searched.
  content::ContextMenuParams not_loaded = ParamsFor(Click::kImage);
  // The last row left the policy at 1. The second row shows that a null engine with that value
  // does offer this command, so its absence here comes from the flag alone.
  not_loaded.has_image_contents = false;
  EXPECT_FALSE(Menu(tab, not_loaded)
                   ->HasCommand(IDC_CONTENT_CONTEXT_SEARCHLENSFORIMAGE));
  base::test::ScopedFeatureList no_standalone;
  // With the feature off, the same engine and policy give the web image command in place of the
  // Lens one.
  no_standalone.InitAndDisableFeature(features::kLensStandalone);
  EXPECT_TRUE(Menu(tab, ParamsFor(Click::kImage))
                  ->HasCommand(IDC_CONTENT_CONTEXT_SEARCHWEBFORIMAGE));
}

TEST_F(RenderViewContextMenuTest, IncognitoLinkGoesThroughTheRefusingRoute) {
  // A profile as the profile manager loads it, with its configuration.
  Profile* loaded = g_browser_process->profile_manager()->GetProfile(
      profile()->GetPath().DirName().AppendASCII("Work"));
  ASSERT_TRUE(loaded);
  // The refusal comes from the configuration, so a profile without one would make the rest of the
  // test meaningless.
  ASSERT_TRUE(zelk::ConfigurationManager::get_config(loaded));
  content::WebContents* tab = TabIn(loaded);
  std::unique_ptr<RenderViewContextMenu> menu =
      Menu(tab, ParamsFor(Click::kLink));
  // Enabled by the platform's preference, refused by the route: nothing
  // opens, and nothing fails.
  EXPECT_TRUE(
      menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD));
  // The warnings are compared as a complete list below, so anything logged while loading the
  // profile or opening the window must be dropped first.
  log().Clear();
  menu->ExecuteCommand(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD);
  // The one window is the one TabIn() opened. Together with the missing off-the-record profile,
  // this shows the command stopped before creating anything.
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
  EXPECT_FALSE(loaded->HasPrimaryOTRProfile());
  EXPECT_EQ(log().Messages("WARNING"),
            (std::vector<std::string>{
                "Attempt to create primary incognito profile blocked by zelk "
                "configuration"}));

  // Now the platform's preference disables the item itself, before the route is reached. This is
  // the other half of the check above, where the item was enabled although the configuration
  // refuses the action.
  IncognitoModePrefs::SetAvailability(
      loaded->GetPrefs(), IncognitoModePrefs::Availability::kDisabled);
  EXPECT_FALSE(
      Menu(tab, ParamsFor(Click::kLink))
          ->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD));
}

TEST_F(RenderViewContextMenuTest, MenuOfAGoneTabOrProfileIsEmpty) {
  // Unlocked, so the empty menus and disabled commands below cannot be put down to the lock.
  GetConfig()->set_devtools_enabled_for_session(true);
  std::unique_ptr<RenderViewContextMenu> no_tab =
      Menu(nullptr, ParamsFor(Click::kLink));
  EXPECT_TRUE(no_tab->items().empty());
  // Passes by not crashing: with no tab there is nothing to open the link from. The window count
  // at the end of the test covers this call as well.
  no_tab->ExecuteCommand(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD);

  content::WebContents* tab = TabIn(profile());
  // The tab is opened while the profile is still usable; only then is shutdown announced. The
  // profile object itself stays until teardown, but get_config() returns null for it from here on,
  // and the menu must treat it as gone.
  profile()->NotifyWillBeDestroyed();
  std::unique_ptr<RenderViewContextMenu> menu =
      Menu(tab, ParamsFor(Click::kLink));
  EXPECT_TRUE(menu->items().empty());
  EXPECT_EQ(menu->GetProfile(), nullptr);
  for (int id : kDevCommands) {
    EXPECT_FALSE(menu->IsCommandIdEnabled(id)) << id;
  }
  EXPECT_FALSE(
      menu->IsCommandIdEnabled(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD));
  menu->ExecuteCommand(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD);
  // Still just the window from TabIn(): neither of the two executed commands opened another.
  EXPECT_EQ(BrowserList::GetInstance()->size(), 1u);
}

}  // namespace
