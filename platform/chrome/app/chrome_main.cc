/*
 * Passes the arguments and a delegate, which lives on the stack until ContentMain returns, and
 * returns its exit code.
 */
#include "chrome/app/chrome_main.h"

#include <utility>

#include "chrome/app/chrome_main_delegate.h"
#include "content/public/app/content_main.h"

extern "C" int ChromeMain(int argc, const char** argv) {
  ChromeMainDelegate chrome_main_delegate;
  content::ContentMainParams params(&chrome_main_delegate);
  params.argc = argc;
  params.argv = argv;
  return content::ContentMain(std::move(params));
}
