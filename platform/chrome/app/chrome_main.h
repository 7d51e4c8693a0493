// Mirrors the platform's chrome/app/chrome_main.cc entry: the function the
// launcher calls (the framework's exported ChromeMain). It runs the browser's
// start-up through content::ContentMain with the ChromeMainDelegate and
// returns the process's exit code. Left out: the platform's per-OS launcher
// arguments and the headless mode.
#ifndef CHROME_APP_CHROME_MAIN_H_
#define CHROME_APP_CHROME_MAIN_H_

extern "C" int ChromeMain(int argc, const char** argv);

#endif  // CHROME_APP_CHROME_MAIN_H_
