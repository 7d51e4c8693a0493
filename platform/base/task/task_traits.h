// Mirrors the platform's base/task/task_traits.h: the traits of thread-pool
// tasks (priority, whether they may block, what happens to them at shutdown),
// given as a brace list in any order, e.g. {base::TaskPriority::BEST_EFFORT,
// base::MayBlock()}. Leaves out ThreadPolicy and the extension traits
// (BrowserThread traits live in content/).
#ifndef BASE_TASK_TASK_TRAITS_H_
#define BASE_TASK_TASK_TRAITS_H_

#include <cstdint>
#include <type_traits>

namespace base {

enum class TaskPriority : uint8_t {
  LOWEST = 0,
  BEST_EFFORT = LOWEST,
  USER_VISIBLE,
  USER_BLOCKING,
  HIGHEST = USER_BLOCKING,
};

enum class TaskShutdownBehavior : uint8_t {
  // Not started before shutdown: skipped; running at shutdown: not waited for.
  CONTINUE_ON_SHUTDOWN,
  // Not started before shutdown: skipped; running at shutdown: waited for. The
  // default.
  SKIP_ON_SHUTDOWN,
  // Runs even when shutdown has begun; shutdown waits for it. Delayed tasks are
  // treated as
  // SKIP_ON_SHUTDOWN.
  BLOCK_SHUTDOWN,
};

// The task may block (file I/O, waits).
struct MayBlock {};
// The task may wait on base synchronisation primitives.
struct WithBaseSyncPrimitives {};

class TaskTraits {
 public:
  template <typename T>
  static constexpr bool kIsTrait =
      std::is_same_v<T, TaskPriority> ||
      std::is_same_v<T, TaskShutdownBehavior> || std::is_same_v<T, MayBlock> ||
      std::is_same_v<T, WithBaseSyncPrimitives>;

  constexpr TaskTraits() = default;

  template <typename... Args>
  requires(
      sizeof...(Args) > 0 &&
      (kIsTrait<std::decay_t<Args>> &&
       ...)) constexpr TaskTraits(Args... args) {  // NOLINT(runtime/explicit)
    (Apply(args), ...);
  }

  constexpr TaskPriority priority() const { return priority_; }
  constexpr bool priority_set_explicitly() const {
    return priority_set_explicitly_;
  }
  constexpr TaskShutdownBehavior shutdown_behavior() const {
    return shutdown_behavior_;
  }
  constexpr bool may_block() const { return may_block_; }
  constexpr bool with_base_sync_primitives() const {
    return with_base_sync_primitives_;
  }

  constexpr void UpdatePriority(TaskPriority priority) {
    priority_ = priority;
    priority_set_explicitly_ = true;
  }

  constexpr bool operator==(const TaskTraits&) const = default;

 private:
  constexpr void Apply(TaskPriority priority) { UpdatePriority(priority); }
  constexpr void Apply(TaskShutdownBehavior behavior) {
    shutdown_behavior_ = behavior;
  }
  constexpr void Apply(MayBlock) { may_block_ = true; }
  constexpr void Apply(WithBaseSyncPrimitives) {
    with_base_sync_primitives_ = true;
  }

  TaskPriority priority_ = TaskPriority::USER_BLOCKING;
  bool priority_set_explicitly_ = false;
  TaskShutdownBehavior shutdown_behavior_ =
      TaskShutdownBehavior::SKIP_ON_SHUTDOWN;
  bool may_block_ = false;
  bool with_base_sync_primitives_ = false;
};

}  // namespace base

#endif  // BASE_TASK_TASK_TRAITS_H_
