/*
 * Keeps a source position as two borrowed C strings and a line number, and formats it on demand
 * for strings and streams.
 */
#include "base/location.h"

namespace base {

Location::Location() = default;

// Copies only the pointers, so both strings must outlive this object.
Location::Location(const char* function_name,
                   const char* file_name,
                   int line_number)
    : function_name_(function_name),
      file_name_(file_name),
      line_number_(line_number) {}

// static
Location Location::Current(const char* function_name,
                           const char* file_name,
                           int line_number) {
  return Location(function_name, file_name, line_number);
}

std::string Location::ToString() const {
  // A null name must not reach the std::string code below.
  if (!has_source_info()) {
    return "pc:unknown";
  }
  return std::string(function_name_) + "@" + file_name_ + ":" +
         std::to_string(line_number_);
}

std::ostream& operator<<(std::ostream& out, const Location& location) {
  return out << location.ToString();
}

}  // namespace base
