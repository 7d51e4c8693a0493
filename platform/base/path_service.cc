#include "base/path_service.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/base_paths.h"
#include "base/check.h"
#include "base/files/file_util.h"

namespace base {

namespace {

struct Provider {
  PathService::ProviderFunc func;
  int key_start;
  int key_end;
};

struct PathData {
  std::mutex lock;
  std::map<int, FilePath> cache;
  std::map<int, FilePath> overrides;
  // Bumped by every override, so an answer computed across one is not cached.
  uint64_t generation = 0;
  // Newest first.
  std::vector<Provider> providers{{PathProvider, PATH_START, PATH_END}};
};

PathData& GetPathData() {
  // Leaked on purpose: paths may be asked for during static destruction.
  static PathData* data = new PathData();
  return *data;
}

}  // namespace

// static
bool PathService::Get(int key, FilePath* result) {
  DCHECK(result);
  PathData& data = GetPathData();
  // The working directory can change at any time, so it is never cached or
  // overridden.
  if (key == DIR_CURRENT) {
    return GetCurrentDirectory(result);
  }

  std::vector<Provider> providers;
  uint64_t generation;
  {
    std::lock_guard<std::mutex> hold(data.lock);
    if (auto it = data.cache.find(key); it != data.cache.end()) {
      *result = it->second;
      return true;
    }
    if (auto it = data.overrides.find(key); it != data.overrides.end()) {
      data.cache[key] = it->second;
      *result = it->second;
      return true;
    }
    providers = data.providers;
    generation = data.generation;
  }

  FilePath path;
  bool found = false;
  for (const Provider& provider : providers) {
    if (key < provider.key_start || key >= provider.key_end) {
      continue;
    }
    if (provider.func(key, &path)) {
      found = true;
      break;
    }
  }
  if (!found || path.empty()) {
    return false;
  }
  if (path.ReferencesParent()) {
    path = MakeAbsoluteFilePath(path);
    if (path.empty()) {
      return false;
    }
  }
  {
    std::lock_guard<std::mutex> hold(data.lock);
    if (data.generation != generation) {
      // An override came in meanwhile; it wins if it is for this key.
      if (auto it = data.overrides.find(key); it != data.overrides.end()) {
        path = it->second;
      }
    } else {
      data.cache[key] = path;
    }
  }
  *result = path;
  return true;
}

// static
FilePath PathService::CheckedGet(int key) {
  FilePath path;
  CHECK(Get(key, &path)) << "Failed to get the path for " << key;
  return path;
}

// static
bool PathService::Override(int key, const FilePath& path) {
  return OverrideAndCreateIfNeeded(key, path, /*is_absolute=*/false,
                                   /*create=*/true);
}

// static
bool PathService::OverrideAndCreateIfNeeded(int key,
                                            const FilePath& path,
                                            bool is_absolute,
                                            bool create) {
  if (key == DIR_CURRENT || path.empty()) {
    return false;
  }
  FilePath file_path = path;
  // Created before resolving: realpath() fails on a path that does not exist.
  if (create && !PathExists(file_path) && !CreateDirectory(file_path)) {
    return false;
  }
  if (!is_absolute) {
    file_path = MakeAbsoluteFilePath(file_path);
    if (file_path.empty()) {
      return false;
    }
  }
  if (!file_path.IsAbsolute()) {
    return false;
  }
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  // Other keys may have been derived from this one, so every cached answer
  // goes.
  data.cache.clear();
  ++data.generation;
  data.overrides[key] = file_path;
  return true;
}

// static
bool PathService::RemoveOverrideForTests(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  if (data.overrides.erase(key) == 0) {
    return false;
  }
  data.cache.clear();
  ++data.generation;
  return true;
}

// static
bool PathService::IsOverriddenForTesting(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  return data.overrides.contains(key);
}

// static
std::optional<FilePath> PathService::GetOverride(int key) {
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  auto it = data.overrides.find(key);
  if (it == data.overrides.end()) {
    return std::nullopt;
  }
  return it->second;
}

// static
void PathService::RegisterProvider(ProviderFunc func,
                                   int key_start,
                                   int key_end) {
  DCHECK(func);
  DCHECK_LT(key_start, key_end);
  PathData& data = GetPathData();
  std::lock_guard<std::mutex> hold(data.lock);
  data.providers.insert(data.providers.begin(),
                        Provider{func, key_start, key_end});
}

}  // namespace base
