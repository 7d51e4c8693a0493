// Mirrors the platform's base/metrics/user_metrics.h: recording user actions.
// The stand-in has no metrics service: it keeps how often each action was
// recorded, which tests read. Left out: action callbacks, time stamps and
// recording from other threads (the callers here are on the UI thread).
#ifndef BASE_METRICS_USER_METRICS_H_
#define BASE_METRICS_USER_METRICS_H_

#include <string>

#include "base/metrics/user_metrics_action.h"

namespace base {

void RecordAction(const UserMetricsAction& action);
void RecordComputedAction(const std::string& action);

// How often `action` was recorded in this process.
int GetUserActionCountForTesting(const std::string& action);

}  // namespace base

#endif  // BASE_METRICS_USER_METRICS_H_
