// Mirrors the platform's TabStripModel: the tabs of one browser window, in
// order, owning their WebContents, with one active tab while there are any.
// Its observers hear only that the strip changed (a tab added, removed or
// activated), not the platform's detailed change records. Left out: tab
// groups, pinning, selection of several tabs and the opener relations.
#ifndef CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
#define CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_

#include <memory>
#include <vector>

#include "base/observer_list.h"

namespace content {
class WebContents;
}

class TabStripModel;

class TabStripModelObserver {
 public:
  // A tab was added or removed, or another tab became the active one.
  virtual void OnTabStripModelChanged(TabStripModel* tab_strip_model) = 0;

 protected:
  virtual ~TabStripModelObserver() = default;
};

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

  void AddObserver(TabStripModelObserver* observer);
  void RemoveObserver(TabStripModelObserver* observer);

 private:
  void NotifyChanged();

  base::ObserverList<TabStripModelObserver>::Unchecked observers_;
  std::vector<std::unique_ptr<content::WebContents>> contents_;
  int active_index_ = kNoTab;
};

#endif  // CHROME_BROWSER_UI_TABS_TAB_STRIP_MODEL_H_
