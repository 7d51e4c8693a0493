// Mirrors the platform's base::CheckedObserver: the usual base class of
// observer interfaces kept in a base::ObserverList. Here it is only a
// polymorphic base; the platform's dangling-observer detection is left out.
#ifndef BASE_OBSERVER_LIST_TYPES_H_
#define BASE_OBSERVER_LIST_TYPES_H_

namespace base {

class CheckedObserver {
 public:
  CheckedObserver() = default;
  CheckedObserver(const CheckedObserver&) = delete;
  CheckedObserver& operator=(const CheckedObserver&) = delete;

 protected:
  virtual ~CheckedObserver() = default;
};

}  // namespace base

#endif  // BASE_OBSERVER_LIST_TYPES_H_
