/*
 * Keeps the process-wide list of open windows. One vector owns them in opening order; the other
 * points to the same windows in activation order, the last active at the back. Adding and closing
 * change both vectors, so a window is in both or in neither, and the two bulk closers destroy
 * windows through CloseBrowser.
 */
#include "chrome/browser/ui/browser_list.h"

#include <algorithm>
#include <utility>

#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"

// static
BrowserList* BrowserList::GetInstance() {
  static base::NoDestructor<BrowserList> instance;
  return instance.get();
}

BrowserList::BrowserList() = default;
BrowserList::~BrowserList() = default;

std::vector<Browser*> BrowserList::browsers() const {
  std::vector<Browser*> result;
  result.reserve(browsers_.size());
  for (const auto& browser : browsers_) {
    result.push_back(browser.get());
  }
  return result;
}

Browser* BrowserList::GetLastActive() const {
  return activation_order_.empty() ? nullptr : activation_order_.back().get();
}

void BrowserList::AddBrowser(std::unique_ptr<Browser> browser) {
  // Read before the move, which leaves `browser` null.
  Browser* raw = browser.get();
  browsers_.push_back(std::move(browser));
  activation_order_.push_back(raw);
}

// static
void BrowserList::SetLastActive(Browser* browser) {
  BrowserList* list = GetInstance();
  auto it = std::find(list->activation_order_.begin(),
                      list->activation_order_.end(), browser);
  if (it == list->activation_order_.end()) {
    return;
  }
  // With the order A, B, C, activating A gives B, C, A; browsers_ keeps its order.
  list->activation_order_.erase(it);
  list->activation_order_.push_back(browser);
}

void BrowserList::CloseBrowser(Browser* browser) {
  auto it = std::find_if(browsers_.begin(), browsers_.end(),
                         [browser](const std::unique_ptr<Browser>& open) {
                           return open.get() == browser;
                         });
  if (it == browsers_.end()) {
    return;
  }
  // Out of both lists before it ends, so code running meanwhile never finds
  // a window half closed.
  std::unique_ptr<Browser> closing = std::move(*it);
  browsers_.erase(it);
  std::erase(activation_order_, browser);
  closing.reset();
}

void BrowserList::CloseAllBrowsersWithProfile(Profile* profile) {
  // Walks the copy that browsers() returns, since CloseBrowser erases from browsers_.
  for (Browser* browser : browsers()) {
    if (browser->profile() == profile ||
        browser->profile()->GetOriginalProfile() == profile) {
      CloseBrowser(browser);
    }
  }
}

void BrowserList::CloseAllBrowsers() {
  // Reads the back anew each turn, as CloseBrowser has removed the previous one.
  while (!browsers_.empty()) {
    CloseBrowser(browsers_.back().get());
  }
}
