/*
 * Takes ownership of events and shows them to the registered test observers. Broadcasts and events
 * for one extension meet in one method, which drops an event restricted to another context. The
 * event is destroyed when that method returns, so an observer that needs it later has to copy it.
 */
#include "extensions/browser/event_router.h"

#include <utility>

#include "extensions/browser/event_router_factory.h"

namespace extensions {

// The null context means no restriction, so any router accepts the event.
Event::Event(events::HistogramValue histogram_value,
             std::string_view event_name,
             base::Value::List event_args)
    : Event(histogram_value, event_name, std::move(event_args), nullptr) {}

Event::Event(events::HistogramValue histogram_value,
             std::string_view event_name,
             base::Value::List event_args,
             content::BrowserContext* restrict_to_browser_context)
    : histogram_value(histogram_value),
      event_name(event_name),
      event_args(std::move(event_args)),
      restrict_to_browser_context(restrict_to_browser_context) {}

Event::~Event() = default;

// The argument list cannot be copied implicitly, so it is cloned; the context pointer is shared
// with the copy.
std::unique_ptr<Event> Event::DeepCopy() const {
  return std::make_unique<Event>(histogram_value, event_name,
                                 event_args.Clone(),
                                 restrict_to_browser_context);
}

EventRouter::EventRouter(content::BrowserContext* browser_context)
    : browser_context_(browser_context) {}

EventRouter::~EventRouter() = default;

// static
EventRouter* EventRouter::Get(content::BrowserContext* browser_context) {
  return EventRouterFactory::GetForBrowserContext(browser_context);
}

void EventRouter::BroadcastEvent(std::unique_ptr<Event> event) {
  // An empty id marks a broadcast, and observers receive it as such.
  DispatchEventImpl(ExtensionId(), std::move(event));
}

void EventRouter::DispatchEventToExtension(const ExtensionId& extension_id,
                                           std::unique_ptr<Event> event) {
  DispatchEventImpl(extension_id, std::move(event));
}

void EventRouter::AddObserverForTesting(TestObserver* observer) {
  test_observers_.AddObserver(observer);
}

void EventRouter::RemoveObserverForTesting(TestObserver* observer) {
  test_observers_.RemoveObserver(observer);
}

void EventRouter::DispatchEventImpl(const ExtensionId& extension_id,
                                    std::unique_ptr<Event> event) {
  // An event restricted to another context is not this router's to deliver.
  if (event->restrict_to_browser_context &&
      event->restrict_to_browser_context != browser_context_) {
    return;
  }
  // Observers get a reference to the same event one after another.
  for (TestObserver& observer : test_observers_) {
    observer.OnWillDispatchEvent(extension_id, *event);
  }
}

}  // namespace extensions
