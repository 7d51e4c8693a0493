// Mirrors the platform's BrowserList: every open browser window, in the order
// they were opened and in the order they were last activated. Here it also
// owns the windows (see browser.h). Left out: the list's observers and the
// closing of windows with unload handlers.
#ifndef CHROME_BROWSER_UI_BROWSER_LIST_H_
#define CHROME_BROWSER_UI_BROWSER_LIST_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/no_destructor.h"

class Browser;
class Profile;

class BrowserList {
 public:
  static BrowserList* GetInstance();

  BrowserList(const BrowserList&) = delete;
  BrowserList& operator=(const BrowserList&) = delete;

  // The windows in the order they were opened.
  std::vector<Browser*> browsers() const;
  size_t size() const { return browsers_.size(); }
  bool empty() const { return browsers_.empty(); }
  // The windows from the least to the most recently activated.
  const std::vector<raw_ptr<Browser>>& browsers_ordered_by_activation() const {
    return activation_order_;
  }
  // The most recently activated window, or null.
  Browser* GetLastActive() const;

  // Takes a new window and makes it the last active.
  void AddBrowser(std::unique_ptr<Browser> browser);
  // Makes an open window the last active; ignores anything else.
  static void SetLastActive(Browser* browser);
  // Closes (destroys) `browser`; ignores a window not in the list.
  void CloseBrowser(Browser* browser);
  // Closes every window of `profile` and of its off-the-record profiles.
  void CloseAllBrowsersWithProfile(Profile* profile);
  // Closes every window, last opened first.
  void CloseAllBrowsers();

 private:
  friend class base::NoDestructor<BrowserList>;

  BrowserList();
  ~BrowserList();

  std::vector<std::unique_ptr<Browser>> browsers_;
  std::vector<raw_ptr<Browser>> activation_order_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIST_H_
