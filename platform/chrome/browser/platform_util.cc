/*
 * Keeps requests to show a file in one process-wide list, which grows until a test takes it.
 */
#include "chrome/browser/platform_util.h"

#include <utility>

#include "base/no_destructor.h"

namespace platform_util {
namespace {

std::vector<ShownItem>& shown_items() {
  static base::NoDestructor<std::vector<ShownItem>> items;
  return *items;
}

}  // namespace

void ShowItemInFolder(Profile* profile, const base::FilePath& full_path) {
  shown_items().push_back({profile, full_path});
}

std::vector<ShownItem> TakeShownItemsForTesting() {
  // Swaps in an empty list, so a second call returns nothing.
  return std::exchange(shown_items(), {});
}

}  // namespace platform_util
