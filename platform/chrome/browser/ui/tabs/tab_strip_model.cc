/*
 * Keeps a window's tabs in a vector that owns them, next to the index of the active one. Each
 * method that changes the vector also corrects that index before it calls NotifyChanged, so
 * observers read a consistent strip. The index is kNoTab exactly while the vector is empty.
 */
#include "chrome/browser/ui/tabs/tab_strip_model.h"

#include <utility>

#include "content/public/browser/web_contents.h"

TabStripModel::TabStripModel() = default;

TabStripModel::~TabStripModel() {
  CloseAllTabs();
}

int TabStripModel::AppendWebContents(
    std::unique_ptr<content::WebContents> contents,
    bool foreground) {
  contents_.push_back(std::move(contents));
  const int index = count() - 1;
  if (foreground || active_index_ == kNoTab) {
    active_index_ = index;
  }
  NotifyChanged();
  return index;
}

content::WebContents* TabStripModel::GetWebContentsAt(int index) const {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  return contents_[static_cast<size_t>(index)].get();
}

content::WebContents* TabStripModel::GetActiveWebContents() const {
  return GetWebContentsAt(active_index_);
}

int TabStripModel::GetIndexOfWebContents(
    const content::WebContents* contents) const {
  // Compares addresses only, so the pointer passed in is not dereferenced.
  for (int i = 0; i < count(); ++i) {
    if (contents_[static_cast<size_t>(i)].get() == contents) {
      return i;
    }
  }
  return kNoTab;
}

void TabStripModel::ActivateTabAt(int index) {
  // Activating the tab that is active already sends no notification.
  if (index >= 0 && index < count() && index != active_index_) {
    active_index_ = index;
    NotifyChanged();
  }
}

std::unique_ptr<content::WebContents>
TabStripModel::DetachWebContentsAtForInsertion(int index) {
  if (index < 0 || index >= count()) {
    return nullptr;
  }
  std::unique_ptr<content::WebContents> detached =
      std::move(contents_[static_cast<size_t>(index)]);
  // Later tabs shift down by one here, so the active index may need a correction. With tabs 0 to 2
  // and tab 2 active, detaching 0 makes the index 1, still the same tab. If tab 0 is active and
  // detached, the index stays 0 and the next tab takes over.
  contents_.erase(contents_.begin() + index);
  if (contents_.empty()) {
    active_index_ = kNoTab;
  } else if (index < active_index_ || (index == active_index_ && index > 0)) {
    // The tab before the closed active one takes its place.
    --active_index_;
  }
  NotifyChanged();
  return detached;
}

void TabStripModel::CloseAllTabs() {
  // Moved out first: a tab ending now finds no half-destroyed strip.
  std::vector<std::unique_ptr<content::WebContents>> closing =
      std::move(contents_);
  contents_.clear();
  active_index_ = kNoTab;
  // Popping from the back fixes the order as last tab first, which destroying the vector as a
  // whole would not promise.
  while (!closing.empty()) {
    closing.pop_back();
  }
  NotifyChanged();
}

void TabStripModel::AddObserver(TabStripModelObserver* observer) {
  observers_.AddObserver(observer);
}

void TabStripModel::RemoveObserver(TabStripModelObserver* observer) {
  observers_.RemoveObserver(observer);
}

void TabStripModel::NotifyChanged() {
  for (TabStripModelObserver& observer : observers_) {
    observer.OnTabStripModelChanged(this);
  }
}
