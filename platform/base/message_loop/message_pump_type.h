// Mirrors the platform's base::MessagePumpType. The stand-in has one kind of
// task loop; the types are accepted for source compatibility and behave alike.
#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

namespace base {

enum class MessagePumpType {
  DEFAULT,
  UI,
  IO,
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
