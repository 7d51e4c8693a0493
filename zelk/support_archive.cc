/*
 * Gathers the browser's log folder, the extension's log data and the installation log into one zip
 * file in the user data folder. A request with a profile first fetches the extension's data, one
 * without goes straight on; both then post collect_logs() to the thread pool, and its result goes
 * to the caller's reply. The collection copies everything into a staging folder, zips that and
 * deletes it, under a process-wide lock because the folder is shared. Parts that can't be copied
 * are left out; an empty path tells the caller that there is no archive.
 */
#include "zelk/support_archive.h"

#include <sys/stat.h>

#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/strings/stringprintf.h"
#include "base/task/task_traits.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "chrome/common/chrome_paths.h"
#include "third_party/zlib/google/zip.h"
#include "zelk/buildflags/product_settings.h"
#include "zelk/extension_logs_reader.h"

namespace zelk {
namespace {

// This folder in the user data folder is deleted whole after a collection, so nothing else can
// keep files under that name.
constexpr char kStagingFolderName[] = "temp";
constexpr char kLogsFolderName[] = "logs";
constexpr char kExtensionFolderName[] = "extension";
constexpr char kLockExtension[] = ".lock";
constexpr char kArchiveNamePattern[] = "zelk_browser_%s.zip";
constexpr char kTimeTextPattern[] = "%04d%02d%02d_%02d%02d%02d";
// The writer gives up on values nested deeper than this; such an entry is logged and left out.
constexpr size_t kPayloadJsonMaxDepth = 200;

struct InstallationLog {
  base::FilePath source;
  const char* name_in_staging;
};

// Empty means no override, and the built-in path is used.
base::FilePath& InstallationLogPathOverride() {
  static base::NoDestructor<base::FilePath> path;
  return *path;
}

std::vector<InstallationLog> InstallationLogs() {
  const base::FilePath& override_path = InstallationLogPathOverride();
  return {{override_path.empty() ? base::FilePath(kZelkInstallLogPath)
                                 : override_path,
           "install.log"}};
}

// Collections of the process, one at a time.
std::mutex& CollectionLock() {
  // Not destroyed at exit, so a collection still running on the pool then doesn't lose its lock.
  static base::NoDestructor<std::mutex> lock;
  return *lock;
}

// A key comes from the extension and goes into a log line as it stands when
// printable; other bytes are shown as \xNN, so no key can break or forge a
// line.
std::string PrintableKey(std::string_view key) {
  std::string printable;
  for (const char c : key) {
    // Without the cast a byte such as 0xE9 could be negative as a char and print as \xFFFFFFE9
    // instead of \xE9. A line feed between a and b comes out as a\x0Ab.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      printable += base::StringPrintf("\\x%02X", byte);
    } else {
      printable += c;
    }
  }
  return printable;
}

// Tells whether a key can't serve as a file name in the extension folder. An empty key and "."
// mean the folder itself, ".." its parent, and a separator would lead to another folder. "../x" is
// refused for its slash, while "..x" passes. Bytes outside ASCII are refused as well.
bool IsUnsafeKey(std::string_view key) {
  if (key.empty() || key == "." || key == "..") {
    return true;
  }
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || c == '/' || c == '\\' || c == '\0') {
      return true;
    }
  }
  return false;
}

// Every file and folder of `logs_dir` at the same place in `staging_dir`,
// without the rotation's lock file. Links are not followed, and only regular
// files are read (a pipe would block the copy). Best effort.
void CopyLogFolder(const base::FilePath& logs_dir,
                   const base::FilePath& staging_dir) {
  base::FileEnumerator enumerator(
      logs_dir, /*recursive=*/true,
      base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath path = enumerator.Next(); !path.empty();
       path = enumerator.Next()) {
    if (path.FinalExtension() == kLockExtension || base::IsLink(path)) {
      continue;
    }
    // AppendRelativePath() adds to what the target already holds, so it has to start as the
    // staging folder: logs/a/b.log becomes temp/a/b.log.
    base::FilePath target = staging_dir;
    if (!logs_dir.AppendRelativePath(path, &target)) {
      continue;
    }
    const base::FileEnumerator::FileInfo info = enumerator.GetInfo();
    if (info.IsDirectory()) {
      base::CreateDirectory(target);
    } else if (S_ISREG(info.stat().st_mode)) {
      // Makes the parent here too, so that the copy doesn't depend on the folder having been
      // listed before its files.
      base::CreateDirectory(target.DirName());
      base::CopyFile(path, target);
    }
  }
}

// Local time with fixed widths, so names sort by time: seven seconds past 9:05 in the morning ends
// in _090507.
std::string LocalTimeText(base::Time time) {
  base::Time::Exploded exploded;
  time.LocalExplode(&exploded);
  return base::StringPrintf(kTimeTextPattern, exploded.year, exploded.month,
                            exploded.day_of_month, exploded.hour,
                            exploded.minute, exploded.second);
}

// The archive's path for this moment. Two collections within one second would
// share a name, so a later one gets a number after it.
base::FilePath ArchivePath(const base::FilePath& user_data_dir) {
  const std::string time_text = LocalTimeText(base::Time::Now());
  base::FilePath path = user_data_dir.Append(
      base::StringPrintf(kArchiveNamePattern, time_text.c_str()));
  // Tries the plain name, then _1, _2 and so on up to _999. The collection lock keeps another
  // collection in this process from taking the name between this test and the writing of the file.
  for (int n = 1; base::PathExists(path) && n < 1000; ++n) {
    path = user_data_dir.Append(base::StringPrintf(
        kArchiveNamePattern,
        base::StringPrintf("%s_%d", time_text.c_str(), n).c_str()));
  }
  return path;
}

}  // namespace

// The reply can be run only once, so it is moved into exactly one of the two ways. The early
// return keeps the moved reply from being used again.
void collect_logs_request(Profile* profile, CollectLogsReply reply) {
  if (profile) {
    ExtensionLogsFetcher::Begin(
        profile, base::BindOnce(&OnExtensionLogsFetched, std::move(reply)));
    return;
  }
  LOG(WARNING) << "zelk::collect_logs_request - Profile is null, collecting "
                  "logs without extension data";
  post_collect_logs_task(std::nullopt, std::move(reply));
}

// The reply is bound when the fetch begins and the payload arrives later, hence the parameter
// order, the reverse of post_collect_logs_task(). No payload means an archive without the
// extension folder.
void OnExtensionLogsFetched(CollectLogsReply reply,
                            std::optional<base::Value> payload) {
  post_collect_logs_task(std::move(payload), std::move(reply));
}

void post_collect_logs_task(std::optional<base::Value> payload,
                            CollectLogsReply reply) {
  // Copying and zipping block, so they can't run on the caller's thread. The reply runs back on
  // the sequence that called this.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::TaskPriority::USER_VISIBLE, base::MayBlock()},
      base::BindOnce(&collect_logs, std::move(payload)), std::move(reply));
}

base::FilePath collect_logs(std::optional<base::Value> payload) {
  // Held until the staging folder is deleted; otherwise a second collection could zip half-copied
  // files or lose its own to this one's cleanup.
  std::lock_guard<std::mutex> one_at_a_time(CollectionLock());
  LOG(ZELK) << "zelk::collect_logs - Starting Collect logs process";

  base::FilePath user_data_dir;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir)) {
    LOG(ERROR) << "zelk::collect_logs - User data directory unavailable";
    return base::FilePath();
  }
  // Not emptied first: what an interrupted collection left goes into this
  // archive.
  const base::FilePath staging_dir = user_data_dir.Append(kStagingFolderName);
  base::CreateDirectory(staging_dir);

  CopyLogFolder(user_data_dir.Append(kLogsFolderName), staging_dir);

  if (payload) {
    LOG(ZELK) << "zelk::collect_logs - Writing extension logs";
    write_extension_logs_payload(staging_dir, *payload);
  }

  copy_installation_log(staging_dir);

  // Lies beside the staging folder and not in it, so the archive doesn't pack itself.
  const base::FilePath archive_path = ArchivePath(user_data_dir);
  const bool zipped =
      zip::Zip(staging_dir, archive_path, /*include_hidden_files=*/true);
  if (zipped) {
    LOG(ZELK) << "zelk::collect_logs - Created zip file: "
              << archive_path.value();
  } else {
    LOG(ERROR) << "zelk::collect_logs - Failed to create zip file: "
               << archive_path.value();
  }
  // Done after a failed zip as well, so the copies don't stay behind.
  base::DeletePathRecursively(staging_dir);
  return zipped ? archive_path : base::FilePath();
}

void write_extension_logs_payload(const base::FilePath& staging_dir,
                                  const base::Value& payload) {
  const base::Value::Dict* entries = payload.GetIfDict();
  if (!entries) {
    LOG(WARNING)
        << "zelk::write_extension_logs_payload - payload is not a dict";
    return;
  }
  const base::FilePath extension_dir = staging_dir.Append(kExtensionFolderName);
  // Made before the entries are looked at, so a dictionary without entries leaves an empty folder
  // in the archive.
  base::CreateDirectory(extension_dir);
  for (const auto [key, value] : *entries) {
    if (IsUnsafeKey(key)) {
      LOG(WARNING)
          << "zelk::write_extension_logs_payload - skipping unsafe key: "
          << PrintableKey(key);
      continue;
    }
    const base::FilePath file = extension_dir.Append(key);
    // Text is written as it stands, so a log keeps its line breaks. Other values become indented
    // JSON, where a string would have gained quotes and \n escapes.
    if (const std::string* text = value.GetIfString()) {
      base::WriteFile(file, *text);
      continue;
    }
    std::string json;
    if (!base::JSONWriter::WriteWithOptions(
            value, base::JSONWriter::OPTIONS_PRETTY_PRINT, &json,
            kPayloadJsonMaxDepth)) {
      LOG(WARNING)
          << "zelk::write_extension_logs_payload - failed to serialize "
          << PrintableKey(key);
      continue;
    }
    base::WriteFile(file, json);
  }
}

// Returns how many logs were copied. A missing file is passed over without a line of its own, and
// the warning at the end then covers it. Neither that nor a failed copy stops the collection.
int copy_installation_log(const base::FilePath& staging_dir) {
  int copied = 0;
  for (const InstallationLog& log : InstallationLogs()) {
    if (!base::PathExists(log.source)) {
      continue;
    }
    if (base::CopyFile(log.source, staging_dir.Append(log.name_in_staging))) {
      LOG(ZELK)
          << "zelk::copy_installation_log - Copied installation log from: "
          << log.source.value() << " to: " << log.name_in_staging;
      ++copied;
    } else {
      LOG(WARNING) << "zelk::copy_installation_log - Failed to copy from: "
                   << log.source.value();
    }
  }
  if (copied > 0) {
    LOG(ZELK) << "zelk::copy_installation_log - Copied " << copied
              << " installation log(s)";
  } else {
    LOG(WARNING) << "zelk::copy_installation_log - No installation log found";
  }
  return copied;
}

// Applies from the next collection on, because the path is looked up each time.
void SetInstallationLogPathForTesting(const base::FilePath& path) {
  InstallationLogPathOverride() = path;
}

}  // namespace zelk
