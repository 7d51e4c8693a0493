// zelk_browser: the launcher. The browser, the product and the shell's session
// live in libzelk_browser_framework.so beside this executable; the launcher
// loads it from its own folder and hands the command line to its ChromeMain,
// so options and exit codes are the framework's.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kFrameworkFileName[] = "libzelk_browser_framework.so";
constexpr char kEntryPoint[] = "ChromeMain";

// The launcher's own failure, apart from the browser's exit codes (0, 1, the
// shell's usage error 2 and the start-up's codes from 21 on).
constexpr int kExitNoFramework = 3;

using ChromeMainFunction = int (*)(int argc, const char** argv);

// The folder of this executable, from /proc/self/exe: argv[0] may be relative,
// a name found on PATH or a symbolic link elsewhere.
bool GetExecutableDir(std::string* dir) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) {
    fprintf(stderr, "zelk_browser: cannot read /proc/self/exe: %s\n",
            strerror(errno));
    return false;
  }
  path[length] = '\0';
  const char* slash = strrchr(path, '/');
  dir->assign(path, slash ? static_cast<size_t>(slash - path) : 0);
  return true;
}

}  // namespace

int main(int argc, const char** argv) {
  std::string dir;
  if (!GetExecutableDir(&dir)) {
    return kExitNoFramework;
  }
  const std::string framework = dir + "/" + kFrameworkFileName;
  // Never closed: the framework's static objects are destroyed at exit.
  void* handle = dlopen(framework.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stderr, "zelk_browser: cannot load the framework %s: %s\n",
            framework.c_str(), dlerror());
    return kExitNoFramework;
  }
  dlerror();  // Clears an earlier error, so the one below is dlsym's.
  auto chrome_main =
      reinterpret_cast<ChromeMainFunction>(dlsym(handle, kEntryPoint));
  if (!chrome_main) {
    fprintf(stderr, "zelk_browser: the framework %s has no %s: %s\n",
            framework.c_str(), kEntryPoint, dlerror());
    return kExitNoFramework;
  }
  return chrome_main(argc, argv);
}
