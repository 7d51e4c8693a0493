#include "chrome/browser/chrome_browser_main.h"

#include "zelk/log_rotator.h"

ChromeBrowserMainParts::ChromeBrowserMainParts() = default;

ChromeBrowserMainParts::~ChromeBrowserMainParts() = default;

int ChromeBrowserMainParts::PreMainMessageLoopRun() {
  result_code_ = PreMainMessageLoopRunImpl();
  return result_code_;
}

int ChromeBrowserMainParts::PreMainMessageLoopRunImpl() {
  // The platform's own steps of this stage end with the browser started and the
  // deletion of moved user data scheduled; the stand-in has none of them.

  // Zelk: start the product log's rotation in the browser process, before the
  // main loop runs.
  zelk::init_log_rotation();

  return result_code_;
}
