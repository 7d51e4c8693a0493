// Prints the developer-tools password of today, as the product's own function
// computes it from the build's base, so the settings page test can type it
// into the page. Test-only.
#include <cstdio>

#include "base/time/time.h"
#include "zelk/devtools_password.h"

int main() {
  std::printf("%s\n",
              zelk::compute_devtools_password(base::Time::Now()).c_str());
  return 0;
}
