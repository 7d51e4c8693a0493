/*
 * Defines the global pointer, null until an implementation registers itself.
 */
#include "chrome/browser/browser_process.h"

BrowserProcess* g_browser_process = nullptr;

BrowserProcess::BrowserProcess() = default;

BrowserProcess::~BrowserProcess() = default;
