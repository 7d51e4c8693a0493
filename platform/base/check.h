// Mirrors the platform's CHECK/DCHECK/NOTREACHED family: a failed check writes
// "Check failed: <condition>. <streamed text>" with its source location to standard error and aborts
// the process. Independent of base/logging.h so that every part of base can use it. DCHECKs are
// checked in every build type here (the stand-in has no official builds).
#ifndef BASE_CHECK_H_
#define BASE_CHECK_H_

#include <sstream>
#include <string>

namespace logging {

class CheckError {
 public:
  CheckError(const char* file, int line, const char* condition);
  CheckError(const CheckError&) = delete;
  CheckError& operator=(const CheckError&) = delete;
  [[noreturn]] ~CheckError();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  std::ostringstream stream_;
};

// Lets the ternary in the macros below turn a stream expression into void.
struct CheckVoidify {
  void operator&(std::ostream&) {}
};

}  // namespace logging

#define CHECK(condition)                  \
  (condition) ? static_cast<void>(0)      \
              : ::logging::CheckVoidify() & \
                    ::logging::CheckError(__FILE__, __LINE__, #condition).stream()

#define DCHECK(condition) CHECK(condition)
#define NOTREACHED() CHECK(false) << "NOTREACHED hit. "

#define CHECK_OP_(a, b, op) CHECK((a)op(b)) << "(" << (a) << " vs. " << (b) << ") "
#define CHECK_EQ(a, b) CHECK_OP_(a, b, ==)
#define CHECK_NE(a, b) CHECK_OP_(a, b, !=)
#define CHECK_LT(a, b) CHECK_OP_(a, b, <)
#define CHECK_LE(a, b) CHECK_OP_(a, b, <=)
#define CHECK_GT(a, b) CHECK_OP_(a, b, >)
#define CHECK_GE(a, b) CHECK_OP_(a, b, >=)
#define DCHECK_EQ(a, b) CHECK_EQ(a, b)
#define DCHECK_NE(a, b) CHECK_NE(a, b)
#define DCHECK_LT(a, b) CHECK_LT(a, b)
#define DCHECK_LE(a, b) CHECK_LE(a, b)
#define DCHECK_GT(a, b) CHECK_GT(a, b)
#define DCHECK_GE(a, b) CHECK_GE(a, b)

#endif  // BASE_CHECK_H_
