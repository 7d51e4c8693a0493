/*
 * Builds the script text of a page call in UTF-8, one JSON argument after another, and converts
 * the whole to UTF-16 at the end.
 */
#include "content/public/browser/web_ui.h"

#include <string>

#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"

namespace content {

// static
std::u16string WebUI::GetJavascriptCall(std::string_view function_name,
                                        std::span<const base::Value> arg_list) {
  std::string call(function_name);
  call.push_back('(');
  for (size_t i = 0; i < arg_list.size(); ++i) {
    if (i > 0) {
      call.push_back(',');
    }
    std::string json;
    base::JSONWriter::Write(arg_list[i], &json);
    call.append(json);
  }
  // Without arguments, "f" becomes "f();"; with 1 and true it becomes "f(1,true);".
  call.append(");");
  return base::UTF8ToUTF16(call);
}

}  // namespace content
