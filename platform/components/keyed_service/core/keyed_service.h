// Mirrors the platform's KeyedService: the base of every service that a
// keyed-service factory builds for one context. Shutdown() runs for every
// service of a context, in dependency order, before any of them is destroyed,
// so a service drops its references to others there.
#ifndef COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
#define COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_

class KeyedService {
 public:
  KeyedService();
  KeyedService(const KeyedService&) = delete;
  KeyedService& operator=(const KeyedService&) = delete;
  virtual ~KeyedService();

  // The first phase of the two-phase shutdown of a context's services.
  virtual void Shutdown() {}
};

#endif  // COMPONENTS_KEYED_SERVICE_CORE_KEYED_SERVICE_H_
