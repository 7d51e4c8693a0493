// Mirrors the platform's TabStripModel: the tabs of one browser window, in
// order, owning their WebContents, with one active tab while there are any.
// Left out: tab groups, pinning, selection of several tabs, the model's
// observers and the opener relations.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_

#include <memory>
#include <vector>

namespace content {
class WebContents;
}

class TabStripModel {
 public:
  static constexpr int kNoTab = -1;

  TabStripModel();
  TabStripModel(const TabStripModel&) = delete;
  TabStripModel& operator=(const TabStripModel&) = delete;
  ~TabStripModel();

  int count() const { return static_cast<int>(contents_.size()); }
  bool empty() const { return contents_.empty(); }
  // kNoTab while there are no tabs.
  int active_index() const { return active_index_; }

  // Adds `contents` at the end; activates it when `foreground` or when it is
  // the only tab. Returns its index.
  int AppendWebContents(std::unique_ptr<content::WebContents> contents,
                        bool foreground);
  // Null for an index out of range.
  content::WebContents* GetWebContentsAt(int index) const;
  content::WebContents* GetActiveWebContents() const;
  // kNoTab when `contents` is no tab of this strip.
  int GetIndexOfWebContents(const content::WebContents* contents) const;
  // Ignores an index out of range.
  void ActivateTabAt(int index);
  // Takes the tab out of the strip and hands it to the caller; when it was
  // active, the tab before it becomes active. Null for an index out of range.
  std::unique_ptr<content::WebContents> DetachWebContentsAtForInsertion(
      int index);
  // Destroys every tab, last first.
  void CloseAllTabs();

 private:
  std::vector<std::unique_ptr<content::WebContents>> contents_;
  int active_index_ = kNoTab;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
