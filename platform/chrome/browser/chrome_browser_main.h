// Mirrors the platform's chrome/browser/chrome_browser_main.h: the browser
// process's start-up parts that the content layer calls in order. Carries the
// step before the main message loop runs. Leaves out the content-layer base
// class and every other step the platform takes there (profiles, first run, the
// process singleton, metrics).
#ifndef CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
#define CHROME_BROWSER_CHROME_BROWSER_MAIN_H_

class ChromeBrowserMainParts {
 public:
  ChromeBrowserMainParts();
  ChromeBrowserMainParts(const ChromeBrowserMainParts&) = delete;
  ChromeBrowserMainParts& operator=(const ChromeBrowserMainParts&) = delete;
  virtual ~ChromeBrowserMainParts();

  // content::BrowserMainParts:
  // Runs on the UI thread once the browser's threads exist; returns the result
  // code.
  int PreMainMessageLoopRun();

 private:
  int PreMainMessageLoopRunImpl();

  // The result of start-up so far; 0 is success.
  int result_code_ = 0;
};

#endif  // CHROME_BROWSER_CHROME_BROWSER_MAIN_H_
