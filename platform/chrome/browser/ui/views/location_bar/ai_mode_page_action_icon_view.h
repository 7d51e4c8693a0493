// Mirrors the platform's AI-mode icon of the location bar
// (AiModePageActionIconView) as a plain object with a visibility: there is no
// views toolkit here. The platform's view reaches its profile through its
// browser window; browser windows are not part of this tree yet, so the view
// takes that window's profile at construction (null: the view is in no
// browser window) and the location bar's context as a pointer it does not own
// (null: the location bar has none). Its update follows the platform's
// PageActionIconView::Update. Left out: the icon's image, its entry animation
// and layout, and the click that opens AI mode.
#ifndef CHROME_BROWSER_UI_VIEWS_LOCATION_BAR_AI_MODE_PAGE_ACTION_ICON_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_LOCATION_BAR_AI_MODE_PAGE_ACTION_ICON_VIEW_H_

#include "base/memory/raw_ptr.h"

class Profile;

namespace omnibox {
struct LocationBarContext;
}

class AiModePageActionIconView {
 public:
  // Hidden until its first update.
  AiModePageActionIconView(Profile* browser_profile,
                           const omnibox::LocationBarContext* context);
  AiModePageActionIconView(const AiModePageActionIconView&) = delete;
  AiModePageActionIconView& operator=(const AiModePageActionIconView&) = delete;
  ~AiModePageActionIconView();

  // Brings the icon's visibility up to date.
  void Update();

  bool GetVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

 private:
  void UpdateImpl();

  const raw_ptr<Profile> browser_profile_;
  const raw_ptr<const omnibox::LocationBarContext> context_;
  bool visible_ = false;
};

#endif  // CHROME_BROWSER_UI_VIEWS_LOCATION_BAR_AI_MODE_PAGE_ACTION_ICON_VIEW_H_
