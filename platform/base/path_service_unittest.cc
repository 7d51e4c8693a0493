/*
 * Checks how PathService answers keys from base's provider, from a provider registered here and
 * from overrides. The test provider derives one key from another by calling back into PathService,
 * which shows that an override of the first also reaches the second through the cleared cache.
 * Providers, cache and overrides belong to the process, so tests share them and must remove the
 * overrides they set. One test also loads base inside a shared library to see which module it
 * reports.
 */
#include "base/path_service.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Keys of a later layer, numbered after base's as the browser layer numbers its
// own.
enum TestPathKey {
  // With the start at 1000 the three keys are 1001 to 1003 and the end is 1004, which is exclusive
  // when the range is registered.
  TEST_PATH_START = 1000,
  DIR_TEST_USER_DATA,
  DIR_TEST_LOGS,  // Derived from DIR_TEST_USER_DATA.
  DIR_TEST_NOWHERE,
  TEST_PATH_END
};

// Atomic because PathService calls providers without holding its lock, so several threads can be
// in the provider at once.
std::atomic<int> g_provider_calls{0};

bool TestPathProvider(int key, FilePath* result) {
  ++g_provider_calls;
  switch (key) {
    case DIR_TEST_USER_DATA:
      *result = FilePath("/home/user/.config/zelk");
      return true;
    case DIR_TEST_LOGS: {
      FilePath user_data;
      // Asks PathService rather than repeating the literal, so an override of the user data folder
      // moves the logs folder too. An uncached lookup of both keys therefore calls this provider
      // twice.
      if (!PathService::Get(DIR_TEST_USER_DATA, &user_data)) {
        return false;
      }
      *result = user_data.Append("logs");
      return true;
    }
    default:
      return false;
  }
}

void RegisterTestProviderOnce() {
  // Registering again would put a second copy in the provider list, so the static initialiser does
  // it once, whichever test runs first.
  static bool registered = [] {
    PathService::RegisterProvider(TestPathProvider, TEST_PATH_START,
                                  TEST_PATH_END);
    return true;
  }();
  (void)registered;
}

TEST(PathServiceTest, BaseKeys) {
  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  EXPECT_TRUE(exe.IsAbsolute());
  EXPECT_EQ(exe.BaseName().value(), "base_unittests");
  EXPECT_EQ(PathService::CheckedGet(DIR_EXE), exe.DirName());
  // base is linked into the test executable: it is the module.
  EXPECT_EQ(PathService::CheckedGet(DIR_MODULE), exe.DirName());
  EXPECT_EQ(PathService::CheckedGet(FILE_MODULE), exe);

  FilePath cwd;
  ASSERT_TRUE(GetCurrentDirectory(&cwd));
  EXPECT_EQ(PathService::CheckedGet(DIR_CURRENT), cwd);
  FilePath tmp;
  ASSERT_TRUE(GetTempDir(&tmp));
  EXPECT_EQ(PathService::CheckedGet(DIR_TEMP), tmp);
  EXPECT_EQ(PathService::CheckedGet(DIR_HOME), GetHomeDir());

  FilePath none;
  EXPECT_FALSE(PathService::Get(PATH_END + 12345, &none));
  EXPECT_FALSE(PathService::Override(DIR_CURRENT, tmp));
}

// base inside a shared library loaded from elsewhere answers the library's
// folder as its module directory, however the library was named to dlopen,
// and still the executable's folder as DIR_EXE.
TEST(PathServiceTest, ModuleKeysInsideALibraryAnswerTheLibrary) {
  FilePath exe;
  ASSERT_TRUE(PathService::Get(FILE_EXE, &exe));
  ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  // Resolved up front because the answers are compared as strings, and a symlink in the temporary
  // path would make equal folders look different.
  const FilePath root = MakeAbsoluteFilePath(temp.GetPath());
  // Back to the first folder before the temporary one goes, however the test
  // ends.
  struct RestoreCurrentDirectory {
    FilePath dir;
    // Declared after temp and so destroyed before it, also when an ASSERT returns early.
    ~RestoreCurrentDirectory() { SetCurrentDirectory(dir); }
  } restore;
  ASSERT_TRUE(GetCurrentDirectory(&restore.dir));
  ASSERT_TRUE(SetCurrentDirectory(root));

  struct Case {
    const char* folder;
    bool relative;  // dlopen("./folder/lib..."): the loader keeps that name.
  };
  // Each case copies the library to its own folder, so dlopen loads a separate module instead of
  // returning the one already loaded.
  for (const Case& c : {Case{"absolute", false}, Case{"relative", true}}) {
    SCOPED_TRACE(c.folder);
    const FilePath dir = root.Append(c.folder);
    const FilePath library = dir.Append("libmodule_dir_test.so");
    ASSERT_TRUE(CreateDirectory(dir));
    ASSERT_TRUE(CopyFile(FilePath(BASE_MODULE_DIR_TEST_LIBRARY), library));
    const std::string name =
        c.relative ? std::string("./") + c.folder + "/libmodule_dir_test.so"
                   : library.value();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(handle) << dlerror();
    using GetPath = bool (*)(int, char*, size_t);
    // The lookup has to run from code inside the library; calling PathService directly here would
    // answer for the executable.
    auto get_path =
        reinterpret_cast<GetPath>(dlsym(handle, "GetBasePathForTesting"));
    ASSERT_TRUE(get_path) << dlerror();
    auto answer = [&](int key) {
      char buffer[4096];
      return get_path(key, buffer, sizeof(buffer)) ? std::string(buffer)
                                                   : std::string("(none)");
    };
    EXPECT_EQ(answer(DIR_MODULE), dir.value());
    EXPECT_EQ(answer(FILE_MODULE), library.value());
    EXPECT_EQ(answer(DIR_EXE), exe.DirName().value());
    EXPECT_EQ(answer(FILE_EXE), exe.value());
    // Left loaded: the library's path data is leaked on purpose and is only
    // reachable while the library is mapped.
  }
}

TEST(PathServiceTest, ProviderAnswersItsRangeAndIsCached) {
  RegisterTestProviderOnce();
  FilePath path;
  ASSERT_TRUE(PathService::Get(DIR_TEST_LOGS, &path));
  EXPECT_EQ(path.value(), "/home/user/.config/zelk/logs");
  // Compared with a snapshot, not a fixed number, because earlier tests may have called the
  // provider or filled the cache.
  const int calls = g_provider_calls;
  ASSERT_TRUE(PathService::Get(DIR_TEST_LOGS, &path));
  EXPECT_EQ(g_provider_calls, calls);
  // This key lies in the provider's range, but the provider declines it, so Get() fails.
  EXPECT_FALSE(PathService::Get(DIR_TEST_NOWHERE, &path));
  // Base keys still come from base's provider.
  EXPECT_TRUE(PathService::Get(DIR_TEMP, &path));
}

TEST(PathServiceTest, OverrideWinsCreatesFolderAndDropsDerivedCache) {
  RegisterTestProviderOnce();
  ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  const FilePath user_data = temp.GetPath().Append("User Data");
  FilePath path;
  ASSERT_TRUE(
      PathService::Get(DIR_TEST_LOGS, &path));  // Cached from the provider.
  {
    ScopedPathOverride override_user_data(DIR_TEST_USER_DATA, user_data);
    EXPECT_TRUE(DirectoryExists(user_data));
    EXPECT_TRUE(PathService::IsOverriddenForTesting(DIR_TEST_USER_DATA));
    ASSERT_TRUE(PathService::Get(DIR_TEST_USER_DATA, &path));
    EXPECT_EQ(path, MakeAbsoluteFilePath(user_data));
    // The override cleared the whole cache, so the logs path cached above is derived again from
    // the new folder.
    ASSERT_TRUE(PathService::Get(DIR_TEST_LOGS, &path));
    EXPECT_EQ(path, MakeAbsoluteFilePath(user_data).Append("logs"));
    {
      ScopedPathOverride nested(
          DIR_TEST_USER_DATA);  // A fresh temporary folder.
      ASSERT_TRUE(PathService::Get(DIR_TEST_USER_DATA, &path));
      EXPECT_NE(path, MakeAbsoluteFilePath(user_data));
    }
    ASSERT_TRUE(PathService::Get(DIR_TEST_USER_DATA, &path));
    EXPECT_EQ(path,
              MakeAbsoluteFilePath(user_data));  // The outer override is back.
  }
  EXPECT_FALSE(PathService::IsOverriddenForTesting(DIR_TEST_USER_DATA));
  ASSERT_TRUE(PathService::Get(DIR_TEST_USER_DATA, &path));
  EXPECT_EQ(path.value(), "/home/user/.config/zelk");

  // Without creating, a missing folder cannot be resolved; with is_absolute it
  // is taken as is.
  const FilePath missing = temp.GetPath().Append("missing");
  EXPECT_FALSE(PathService::OverrideAndCreateIfNeeded(DIR_TEST_NOWHERE, missing,
                                                      false, false));
  // Passing is_absolute skips the resolving but not the final check, so a relative path is still
  // refused.
  EXPECT_FALSE(PathService::OverrideAndCreateIfNeeded(
      DIR_TEST_NOWHERE, FilePath("relative"), true, false));
  ASSERT_TRUE(PathService::OverrideAndCreateIfNeeded(DIR_TEST_NOWHERE, missing,
                                                     true, false));
  EXPECT_FALSE(PathExists(missing));
  ASSERT_TRUE(PathService::Get(DIR_TEST_NOWHERE, &path));
  EXPECT_EQ(path, missing);
  EXPECT_TRUE(PathService::RemoveOverrideForTests(DIR_TEST_NOWHERE));
  // The first call erased the entry, so there is nothing left to remove.
  EXPECT_FALSE(PathService::RemoveOverrideForTests(DIR_TEST_NOWHERE));
}

TEST(PathServiceTest, ConcurrentGetsAndOverrides) {
  RegisterTestProviderOnce();
  ScopedTempDir temp;
  ASSERT_TRUE(temp.CreateUniqueTempDir());
  std::vector<std::thread> threads;
  std::atomic<bool> failed{false};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        FilePath path;
        // Only thread 0 overrides, at i = 0, 10, up to 190: 20 times. The key is unrelated to the
        // logs folder, but each override empties the cache and bumps the generation while the
        // other threads look paths up, so the answer must stay right throughout.
        if (t == 0 && i % 10 == 0) {
          PathService::Override(DIR_TEST_NOWHERE, temp.GetPath());
        }
        if (!PathService::Get(DIR_TEST_LOGS, &path) ||
            path.BaseName().value() != "logs") {
          failed = true;
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_FALSE(failed);
  // Left in place, this override would make the test that expects no path for this key fail if it
  // ran later.
  PathService::RemoveOverrideForTests(DIR_TEST_NOWHERE);
}

}  // namespace
}  // namespace base
