// Mirrors the platform's extensions::events::HistogramValue: the number each
// extension event is counted under. Only the events the stand-in dispatches.
#ifndef EXTENSIONS_BROWSER_EXTENSION_EVENT_HISTOGRAM_VALUE_H_
#define EXTENSIONS_BROWSER_EXTENSION_EVENT_HISTOGRAM_VALUE_H_

namespace extensions::events {

enum HistogramValue {
  UNKNOWN = 0,
  FOR_TEST,
  STORAGE_ON_CHANGED,
  STORAGE_LOCAL_ON_CHANGED,
  STORAGE_SYNC_ON_CHANGED,
  STORAGE_MANAGED_ON_CHANGED,
  STORAGE_SESSION_ON_CHANGED,
};

}  // namespace extensions::events

#endif  // EXTENSIONS_BROWSER_EXTENSION_EVENT_HISTOGRAM_VALUE_H_
