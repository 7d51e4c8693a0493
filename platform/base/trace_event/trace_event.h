// Mirrors the macros of the platform's base/trace_event/trace_event.h with
// tracing switched off: the stand-in records no traces. The category, name and
// argument expressions are still compiled (so they must stay valid code) but
// never evaluated, as with a disabled category in the platform.
#ifndef BASE_TRACE_EVENT_TRACE_EVENT_H_
#define BASE_TRACE_EVENT_TRACE_EVENT_H_

// Scopes of instant events.
#define TRACE_EVENT_SCOPE_GLOBAL 'g'
#define TRACE_EVENT_SCOPE_PROCESS 'p'
#define TRACE_EVENT_SCOPE_THREAD 't'

namespace trace_event_internal {
template <typename... Args>
constexpr void IgnoreArguments(const Args&...) {}
}  // namespace trace_event_internal

// Compiles each argument without evaluating it.
#define INTERNAL_TRACE_EVENT_UNUSED(...)                    \
  do {                                                      \
    if (false) {                                            \
      ::trace_event_internal::IgnoreArguments(__VA_ARGS__); \
    }                                                       \
  } while (false)

#define TRACE_EVENT0(category_group, name) \
  INTERNAL_TRACE_EVENT_UNUSED((category_group), (name))
#define TRACE_EVENT1(category_group, name, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_UNUSED((category_group), (name), (arg1_name), (arg1_val))
#define TRACE_EVENT2(category_group, name, arg1_name, arg1_val, arg2_name, \
                     arg2_val)                                             \
  INTERNAL_TRACE_EVENT_UNUSED((category_group), (name), (arg1_name),       \
                              (arg1_val), (arg2_name), (arg2_val))
#define TRACE_EVENT_INSTANT0(category_group, name, scope) \
  INTERNAL_TRACE_EVENT_UNUSED((category_group), (name), (scope))
#define TRACE_EVENT_INSTANT1(category_group, name, scope, arg1_name, arg1_val) \
  INTERNAL_TRACE_EVENT_UNUSED((category_group), (name), (scope), (arg1_name),  \
                              (arg1_val))

#endif  // BASE_TRACE_EVENT_TRACE_EVENT_H_
