// Mirrors the platform's views::View as a plain tree node: a view owns its
// children and knows its parent, and the root of a tree is the contents view
// of a widget, which GetWidget() finds from any view of the tree. Left out:
// drawing, layout, bounds, events, focus, accessibility and the view's many
// properties.
#ifndef UI_VIEWS_VIEW_H_
#define UI_VIEWS_VIEW_H_

#include <memory>
#include <utility>
#include <vector>

#include "base/memory/raw_ptr.h"

namespace views {

class Widget;

class View {
 public:
  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;
  virtual ~View();

  // Takes `view` as the last child; returns it.
  template <typename T>
  T* AddChildView(std::unique_ptr<T> view) {
    T* raw = view.get();
    AddChildViewImpl(std::move(view));
    return raw;
  }

  View* parent() const { return parent_; }
  std::vector<View*> children() const;

  // The widget whose contents view is this view's root; null outside one.
  Widget* GetWidget();
  const Widget* GetWidget() const;

 private:
  friend class Widget;

  void AddChildViewImpl(std::unique_ptr<View> view);

  raw_ptr<View> parent_ = nullptr;
  std::vector<std::unique_ptr<View>> children_;
  // Set while this view is a widget's contents view.
  raw_ptr<Widget> widget_ = nullptr;
};

}  // namespace views

#endif  // UI_VIEWS_VIEW_H_
