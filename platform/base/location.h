// Mirrors the platform's base::Location: where a task or callback was posted
// from (function, file, line), filled in by FROM_HERE through the compiler's
// source-location builtins. Leaves out the program counter and the
// build-directory stripping of file names.
#ifndef BASE_LOCATION_H_
#define BASE_LOCATION_H_

#include <ostream>
#include <string>

namespace base {

class Location {
 public:
  Location();
  Location(const char* function_name, const char* file_name, int line_number);

  // Filled in at the call site by the default arguments; FROM_HERE expands to
  // this.
  static Location Current(const char* function_name = __builtin_FUNCTION(),
                          const char* file_name = __builtin_FILE(),
                          int line_number = __builtin_LINE());

  bool has_source_info() const { return function_name_ && file_name_; }
  const char* function_name() const { return function_name_; }
  const char* file_name() const { return file_name_; }
  int line_number() const { return line_number_; }

  // "function@file:line", or "pc:unknown" when there is no source information.
  std::string ToString() const;

 private:
  const char* function_name_ = nullptr;
  const char* file_name_ = nullptr;
  int line_number_ = -1;
};

std::ostream& operator<<(std::ostream& out, const Location& location);

}  // namespace base

#define FROM_HERE ::base::Location::Current()

#endif  // BASE_LOCATION_H_
