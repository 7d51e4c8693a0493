// Mirrors the platform's views::Widget headless: a top-level window or a
// bubble that records whether it is shown and whether it is the one active
// widget, and nothing is drawn. A widget made with a parent (a bubble anchored
// in a browser window) is closed and destroyed with that parent, at once and
// without its dialog actions. Close() hides a widget at once and, for a widget
// that owns itself (NATIVE_WIDGET_OWNS_WIDGET), destroys it in a task posted
// to the current sequence (at once when there is none), as the platform does,
// so a dialog's callback may close its own widget; CloseNow() destroys it at
// once. Activating a widget deactivates the one active before it. All of it
// lives on the UI thread. Left out: native windows, bounds, the non-client
// and root views, focus management, observers and themes.
#ifndef UI_VIEWS_WIDGET_WIDGET_H_
#define UI_VIEWS_WIDGET_WIDGET_H_

#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/memory/weak_ptr.h"

namespace views {

class View;
class WidgetDelegate;

class Widget {
 public:
  struct InitParams {
    enum Type {
      TYPE_WINDOW,
      TYPE_BUBBLE,
    };
    enum class Ownership {
      // The widget destroys itself when it closes.
      NATIVE_WIDGET_OWNS_WIDGET,
      // The caller owns and destroys the widget.
      CLIENT_OWNS_WIDGET,
    };

    InitParams(Ownership ownership, Type type);
    InitParams(const InitParams&);
    InitParams& operator=(const InitParams&);
    ~InitParams();

    Type type;
    Ownership ownership;
    // Not owned, unless it is owned by the widget (SetOwnedByWidget).
    raw_ptr<WidgetDelegate> delegate = nullptr;
    // The widget this one closes with; may be null.
    raw_ptr<Widget> parent = nullptr;
  };

  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  ~Widget();

  // Every widget that is initialised and not yet destroyed, oldest first.
  static std::vector<Widget*> GetAllWidgets();
  // The active widget, or null.
  static Widget* GetActiveWidget();

  void Init(InitParams params);

  InitParams::Type type() const { return type_; }
  WidgetDelegate* widget_delegate() const { return delegate_; }
  Widget* parent() const { return parent_; }

  // `view` becomes the root of the widget's view tree; not owned.
  void SetContentsView(View* view);
  View* GetContentsView() const { return contents_view_; }

  // Shows and activates the widget; nothing once it is closed.
  void Show();
  bool IsVisible() const { return visible_; }

  void Activate();
  // The widget stops being active without another becoming active.
  void Deactivate();
  bool IsActive() const;

  void Close();
  void CloseNow();
  bool IsClosed() const { return closed_; }

  base::WeakPtr<Widget> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  friend class ScopedWidgetAction;

  void MarkClosed();
  void DestroyChildren();

  InitParams::Type type_ = InitParams::TYPE_WINDOW;
  InitParams::Ownership ownership_ =
      InitParams::Ownership::NATIVE_WIDGET_OWNS_WIDGET;
  raw_ptr<WidgetDelegate> delegate_ = nullptr;
  raw_ptr<Widget> parent_ = nullptr;
  std::vector<raw_ptr<Widget>> children_;
  raw_ptr<View> contents_view_ = nullptr;
  bool initialized_ = false;
  bool visible_ = false;
  bool closed_ = false;
  bool destroy_posted_ = false;
  // Nonzero while one of the widget's dialog actions runs: a CloseNow() then
  // becomes a Close(), so the action's own objects outlive it.
  int actions_running_ = 0;
  base::WeakPtrFactory<Widget> weak_factory_{this};
};

// Marks a widget as running one of its dialog actions for its lifetime.
class ScopedWidgetAction {
 public:
  explicit ScopedWidgetAction(Widget* widget);
  ScopedWidgetAction(const ScopedWidgetAction&) = delete;
  ScopedWidgetAction& operator=(const ScopedWidgetAction&) = delete;
  ~ScopedWidgetAction();

 private:
  base::WeakPtr<Widget> widget_;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_H_
