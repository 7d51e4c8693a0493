/*
 * Counts user actions by name in a process-wide map that has no lock, so callers must share one
 * thread.
 */
#include "base/metrics/user_metrics.h"

#include <map>

namespace base {
namespace {

std::map<std::string, int>& Counts() {
  static std::map<std::string, int> counts;
  return counts;
}

}  // namespace

void RecordAction(const UserMetricsAction& action) {
  RecordComputedAction(action.str_);
}

void RecordComputedAction(const std::string& action) {
  ++Counts()[action];
}

int GetUserActionCountForTesting(const std::string& action) {
  // Uses find() because operator[] would add an entry for an unrecorded action.
  auto it = Counts().find(action);
  return it == Counts().end() ? 0 : it->second;
}

}  // namespace base
