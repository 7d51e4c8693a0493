// Mirrors the platform's extensions::EventRouter: the keyed service that
// dispatches extension events
// ("storage.onChanged" with its arguments) to the listening extensions. The
// extensions' scripts do not run in the stand-in, so a dispatched event reaches
// only the router's test observers, in the order of dispatch; that is what
// tests and the shell watch. Left out: listener registration from renderers,
// lazy listeners, filtered events and event acknowledgements.
#ifndef EXTENSIONS_BROWSER_EVENT_ROUTER_H_
#define EXTENSIONS_BROWSER_EVENT_ROUTER_H_

#include <memory>
#include <string>
#include <string_view>

#include "base/observer_list.h"
#include "base/values.h"
#include "components/keyed_service/core/keyed_service.h"
#include "extensions/browser/extension_event_histogram_value.h"
#include "extensions/common/extension_id.h"

namespace content {
class BrowserContext;
}

namespace extensions {

struct Event {
  Event(events::HistogramValue histogram_value,
        std::string_view event_name,
        base::Value::List event_args);
  Event(events::HistogramValue histogram_value,
        std::string_view event_name,
        base::Value::List event_args,
        content::BrowserContext* restrict_to_browser_context);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event();

  std::unique_ptr<Event> DeepCopy() const;

  events::HistogramValue histogram_value;
  std::string event_name;
  base::Value::List event_args;
  content::BrowserContext* restrict_to_browser_context;
};

class EventRouter : public KeyedService {
 public:
  class TestObserver {
   public:
    virtual ~TestObserver() = default;
    // `extension_id` is empty for a broadcast.
    virtual void OnWillDispatchEvent(const ExtensionId& extension_id,
                                     const Event& event) = 0;
  };

  explicit EventRouter(content::BrowserContext* browser_context);
  EventRouter(const EventRouter&) = delete;
  EventRouter& operator=(const EventRouter&) = delete;
  ~EventRouter() override;

  // The context's own router (an off-the-record context has its own); null when
  // there is none.
  static EventRouter* Get(content::BrowserContext* browser_context);

  void BroadcastEvent(std::unique_ptr<Event> event);
  void DispatchEventToExtension(const ExtensionId& extension_id,
                                std::unique_ptr<Event> event);

  void AddObserverForTesting(TestObserver* observer);
  void RemoveObserverForTesting(TestObserver* observer);

 private:
  void DispatchEventImpl(const ExtensionId& extension_id,
                         std::unique_ptr<Event> event);

  content::BrowserContext* const browser_context_;
  base::ObserverList<TestObserver>::Unchecked test_observers_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EVENT_ROUTER_H_
