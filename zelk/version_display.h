// The version as the browser shows it to the user: the product's version
// first, the platform's after it in parentheses, "1.1.0.50 (148.0.7778.0)".
// Built anew at each call, from the two constants only.
#ifndef ZELK_VERSION_DISPLAY_H_
#define ZELK_VERSION_DISPLAY_H_

#include <string>

#include "components/version_info/version_info.h"
#include "zelk/version.h"

namespace zelk {

inline std::string GetCombinedVersionText() {
  std::string text(kZelkProductVersion);
  text.append(" (").append(version_info::GetVersionNumber()).append(")");
  return text;
}

}  // namespace zelk

#endif  // ZELK_VERSION_DISPLAY_H_
