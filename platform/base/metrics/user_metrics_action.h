// Mirrors the platform's base::UserMetricsAction: the name of a user action,
// written where it is recorded so the platform's tools can find it.
#ifndef BASE_METRICS_USER_METRICS_ACTION_H_
#define BASE_METRICS_USER_METRICS_ACTION_H_

namespace base {

struct UserMetricsAction {
  const char* str_;
  explicit constexpr UserMetricsAction(const char* str) noexcept : str_(str) {}
};

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_ACTION_H_
