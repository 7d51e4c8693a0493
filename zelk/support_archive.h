// The support archive: the product log folder, the built-in extension's log
// snapshot and the system's installation log, zipped into one file in the user
// data directory for the maker's support.
#ifndef ZELK_SUPPORT_ARCHIVE_H_
#define ZELK_SUPPORT_ARCHIVE_H_

#include <optional>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/values.h"

class Profile;

namespace zelk {

// Gets the archive's path, or an empty path when no archive could be written.
using CollectLogsReply = base::OnceCallback<void(const base::FilePath&)>;

// Fetches the extension's log snapshot of `profile` (none when `profile` is
// null), then makes the archive on the thread pool; `reply` runs once on the
// calling sequence, unless the browser shuts down first. UI thread.
void collect_logs_request(Profile* profile, CollectLogsReply reply);

// The extension fetch's answer: makes the archive with `payload`.
void OnExtensionLogsFetched(CollectLogsReply reply,
                            std::optional<base::Value> payload);

// Runs collect_logs(payload) on the thread pool and hands its result to
// `reply` on the calling sequence.
void post_collect_logs_task(std::optional<base::Value> payload,
                            CollectLogsReply reply);

// Stages the logs, the payload and the installation log in "temp" of the user
// data directory, zips it into "zelk_browser_<local time>.zip" there and
// deletes the staging folder. Returns the archive's path, or an empty path.
// Blocking; thread pool only. Collections of the process run one at a time, so
// none zips or deletes another's staging folder.
base::FilePath collect_logs(std::optional<base::Value> payload);

// Writes each entry of a dictionary payload as a file of "extension" in
// `staging_dir`: a text as its bytes, any other value as pretty-printed JSON.
// Keys that could name something outside that folder, or are not plain ASCII,
// are skipped.
void write_extension_logs_payload(const base::FilePath& staging_dir,
                                  const base::Value& payload);

// Copies the system's installation log into `staging_dir` as "install.log";
// returns the number of logs copied.
int copy_installation_log(const base::FilePath& staging_dir);

// The installation log to copy instead of the build's ZELK_INSTALL_LOG_PATH;
// an empty path restores it. Set before collecting.
void SetInstallationLogPathForTesting(const base::FilePath& path);

}  // namespace zelk

#endif  // ZELK_SUPPORT_ARCHIVE_H_
