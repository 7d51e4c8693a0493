/*
 * Maintains a tree in which each parent owns its children and each child points back to its
 * parent.
 */
#include "ui/views/view.h"

#include "base/check.h"

namespace views {

View::View() = default;

View::~View() {
  // Children go first, so none finds its parent half destroyed.
  children_.clear();
}

std::vector<View*> View::children() const {
  std::vector<View*> result;
  result.reserve(children_.size());
  for (const auto& child : children_) {
    result.push_back(child.get());
  }
  return result;
}

// Only a root carries a widget pointer, so the walk goes up to the root first; a detached tree
// gives null.
Widget* View::GetWidget() {
  View* root = this;
  while (root->parent_) {
    root = root->parent_;
  }
  return root->widget_;
}

const Widget* View::GetWidget() const {
  return const_cast<View*>(this)->GetWidget();
}

void View::AddChildViewImpl(std::unique_ptr<View> view) {
  CHECK(view);
  // A view that already has a parent would end up with two owners.
  CHECK(!view->parent_);
  view->parent_ = this;
  children_.push_back(std::move(view));
}

}  // namespace views
