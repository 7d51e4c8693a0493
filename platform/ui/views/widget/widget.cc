/*
 * Manages the life of widgets: registration, activation, closing and destruction. Init links a
 * widget to its delegate and parent and adds it to a process-wide list; Show makes it visible and
 * active. Close hides it at once and may leave the deletion to a posted task, while CloseNow
 * deletes at once where it can. Children are closed with their parent on either path. The list and
 * the single active pointer are shared by all widgets and have no lock.
 */
#include "ui/views/widget/widget.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget_delegate.h"

namespace views {

namespace {

std::vector<Widget*>& AllWidgets() {
  // NoDestructor keeps the list alive through process exit, so widgets destroyed late can still
  // remove themselves.
  static base::NoDestructor<std::vector<Widget*>> widgets;
  return *widgets;
}

Widget*& ActiveWidget() {
  static Widget* active = nullptr;
  return active;
}

}  // namespace

Widget::InitParams::InitParams(Ownership ownership, Type type)
    : type(type), ownership(ownership) {}
Widget::InitParams::InitParams(const InitParams&) = default;
Widget::InitParams& Widget::InitParams::operator=(const InitParams&) = default;
Widget::InitParams::~InitParams() = default;

Widget::Widget() = default;

Widget::~Widget() {
  // A destroyed widget's children go with it, without their dialog actions.
  DestroyChildren();
  if (ActiveWidget() == this) {
    ActiveWidget() = nullptr;
  }
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
  std::erase(AllWidgets(), this);
  // The contents view is only unlinked here, not deleted.
  if (contents_view_) {
    contents_view_->widget_ = nullptr;
  }
  if (WidgetDelegate* delegate = delegate_) {
    // Both links are cut before the delete, so the delegate's destructor does not reach a
    // half-destroyed widget.
    delegate_ = nullptr;
    delegate->widget_ = nullptr;
    if (delegate->owned_by_widget()) {
      delete delegate;
    }
  }
}

// static
std::vector<Widget*> Widget::GetAllWidgets() {
  // Returning a copy lets callers close widgets while they iterate.
  return AllWidgets();
}

// static
Widget* Widget::GetActiveWidget() {
  return ActiveWidget();
}

void Widget::Init(InitParams params) {
  CHECK(!initialized_);
  initialized_ = true;
  type_ = params.type;
  ownership_ = params.ownership;
  delegate_ = params.delegate;
  if (delegate_) {
    CHECK(!delegate_->widget_);
    delegate_->widget_ = this;
  }
  // A parent that is already closed is ignored, since it has finished closing its children; the
  // new widget then has no parent.
  if (params.parent && !params.parent->closed_) {
    parent_ = params.parent;
    parent_->children_.push_back(this);
  }
  AllWidgets().push_back(this);
}

void Widget::SetContentsView(View* view) {
  if (contents_view_) {
    contents_view_->widget_ = nullptr;
  }
  contents_view_ = view;
  if (contents_view_) {
    // Only a root view may be attached, because View::GetWidget() reads the pointer from the root.
    CHECK(!contents_view_->parent_);
    contents_view_->widget_ = this;
  }
}

void Widget::Show() {
  if (closed_ || !initialized_) {
    return;
  }
  visible_ = true;
  Activate();
}

void Widget::Activate() {
  if (closed_ || !visible_ || ActiveWidget() == this) {
    return;
  }
  Widget* previous = ActiveWidget();
  ActiveWidget() = this;
  // The previous widget may close itself on losing activation; it is told
  // after this one is active, so it finds the new state.
  if (previous && previous->delegate_) {
    previous->delegate_->OnWidgetActivationChanged(false);
  }
  // The callback above may have activated another widget or destroyed this one. The comparison
  // comes first because a destroyed widget clears the active pointer, so delegate_ is not read
  // then.
  if (ActiveWidget() == this && delegate_) {
    delegate_->OnWidgetActivationChanged(true);
  }
}

void Widget::Deactivate() {
  if (ActiveWidget() != this) {
    return;
  }
  // Cleared before the delegate is told, so it already sees the widget as inactive. Nothing
  // follows the call, because the delegate may close the widget.
  ActiveWidget() = nullptr;
  if (delegate_) {
    delegate_->OnWidgetActivationChanged(false);
  }
}

bool Widget::IsActive() const {
  return ActiveWidget() == this;
}

void Widget::Close() {
  if (closed_) {
    return;
  }
  // The widget is marked closed before any deletion, so a repeated Close() returns early and it is
  // hidden even while its destruction is pending.
  MarkClosed();
  // Under other ownership the object stays allocated, closed, for its owner to delete.
  if (ownership_ != InitParams::Ownership::NATIVE_WIDGET_OWNS_WIDGET) {
    return;
  }
  if (!base::SequencedTaskRunner::HasCurrentDefault()) {
    // Without a task runner the widget is gone when Close() returns, so callers must not touch it
    // afterwards.
    delete this;
    return;
  }
  destroy_posted_ = true;
  // The task owns the widget, so it is destroyed whether the task runs or is
  // dropped with its queue.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce([](std::unique_ptr<Widget>) {},
                                std::unique_ptr<Widget>(this)));
}

void Widget::CloseNow() {
  // A running action still needs the widget, and a posted task already owns it; deleting it here
  // would break the first and free it twice in the second. When destruction is already posted,
  // Close() returns at once.
  if (actions_running_ > 0 || destroy_posted_) {
    Close();
    return;
  }
  if (ownership_ == InitParams::Ownership::NATIVE_WIDGET_OWNS_WIDGET) {
    delete this;
    return;
  }
  MarkClosed();
}

void Widget::MarkClosed() {
  closed_ = true;
  visible_ = false;
  // The active pointer is cleared without telling the delegate.
  if (ActiveWidget() == this) {
    ActiveWidget() = nullptr;
  }
  DestroyChildren();
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
}

void Widget::DestroyChildren() {
  // Each child is removed and detached before it closes, so its own cleanup does not touch this
  // list. Taking the last element afresh each time also copes with changes made meanwhile.
  while (!children_.empty()) {
    Widget* child = children_.back();
    children_.pop_back();
    child->parent_ = nullptr;
    child->CloseNow();
  }
}

// The count allows nested actions, and the weak pointer lets the destructor skip the decrement if
// the widget is gone by then.
ScopedWidgetAction::ScopedWidgetAction(Widget* widget)
    : widget_(widget->GetWeakPtr()) {
  ++widget->actions_running_;
}

ScopedWidgetAction::~ScopedWidgetAction() {
  if (widget_) {
    --widget_->actions_running_;
  }
}

}  // namespace views
