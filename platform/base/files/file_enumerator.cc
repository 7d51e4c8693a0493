/*
 * Walks a folder, and its subfolders when asked, handing out one matching path per Next() call.
 * Next() loads one folder at a time into a list of entries and keeps the folders still to be read
 * on a stack. GetInfo() describes the entry that Next() returned last, so it is useful only after
 * a call that gave a path. An empty path marks the end of the walk.
 */
#include "base/files/file_enumerator.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cstring>
#include <string_view>

namespace base {

FileEnumerator::FileInfo::FileInfo() {
  // With a zeroed mode the entry is not a folder, and its size is 0; GetInfo() returns such an
  // object when there is no current entry.
  std::memset(&stat_, 0, sizeof(stat_));
}

FileEnumerator::FileInfo::~FileInfo() = default;

bool FileEnumerator::FileInfo::IsDirectory() const {
  return S_ISDIR(stat_.st_mode);
}

FilePath FileEnumerator::FileInfo::GetName() const {
  return filename_;
}

int64_t FileEnumerator::FileInfo::GetSize() const {
  return stat_.st_size;
}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type)
    : FileEnumerator(root_path, recursive, file_type, FilePath::StringType()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern)
    : FileEnumerator(root_path,
                     recursive,
                     file_type,
                     pattern,
                     FolderSearchPolicy::MATCH_ONLY) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern,
                               FolderSearchPolicy folder_search_policy)
    : root_path_(root_path),
      recursive_(recursive),
      file_type_(file_type),
      pattern_(pattern),
      folder_search_policy_(folder_search_policy) {
  // The root is queued like any subfolder, so nothing is read from disk until the first Next().
  pending_paths_.push(root_path);
}

FileEnumerator::~FileEnumerator() = default;

FilePath FileEnumerator::Next() {
  // Steps past the entry returned last time. The index was left on it so that GetInfo() could find
  // it.
  ++current_directory_entry_;
  for (;;) {
    // A loop rather than a single test, because a folder that is empty or cannot be opened yields
    // no entries and the next one must be tried.
    while (current_directory_entry_ >= directory_entries_.size()) {
      if (pending_paths_.empty()) {
        directory_entries_.clear();
        current_directory_entry_ = 0;
        return FilePath();
      }
      // The current folder is finished before a subfolder is entered, and the subfolder found last
      // is read first.
      current_directory_ = pending_paths_.top();
      pending_paths_.pop();
      ReadDirectory(current_directory_);
      current_directory_entry_ = 0;
    }
    const FileInfo& info = directory_entries_[current_directory_entry_];
    const FilePath full_path = current_directory_.Append(info.filename_);
    const bool matched = IsPatternMatched(info.filename_);
    // Queuing does not depend on file_type_, so a search for FILES alone still descends. With the
    // pattern "*.txt", a folder named docs is entered only under FolderSearchPolicy::ALL, and even
    // then it is not returned itself.
    if (recursive_ && S_ISDIR(info.stat_.st_mode) &&
        (matched || folder_search_policy_ == FolderSearchPolicy::ALL)) {
      // Links to folders are not followed: ReadDirectory marks them with their
      // lstat() type.
      pending_paths_.push(full_path);
    }
    if (matched && !ShouldSkip(full_path)) {
      const bool is_dir = S_ISDIR(info.stat_.st_mode);
      if ((is_dir && (file_type_ & DIRECTORIES)) ||
          (!is_dir && (file_type_ & FILES))) {
        return full_path;
      }
    }
    ++current_directory_entry_;
  }
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  if (current_directory_entry_ >= directory_entries_.size()) {
    return FileInfo();
  }
  return directory_entries_[current_directory_entry_];
}

bool FileEnumerator::ShouldSkip(const FilePath& path) const {
  const std::string base = path.BaseName().value();
  return base == FilePath::kCurrentDirectory ||
         base == FilePath::kParentDirectory;
}

bool FileEnumerator::IsPatternMatched(const FilePath& name) const {
  // FNM_NOESCAPE makes a backslash in the pattern an ordinary character. FNM_PERIOD is not set, so
  // "*" also matches names that begin with a dot.
  return pattern_.empty() ||
         ::fnmatch(pattern_.c_str(), name.value().c_str(), FNM_NOESCAPE) == 0;
}

// Replaces the entry list with the contents of one folder, in the order readdir() gives them,
// unsorted. A folder that cannot be opened leaves the list empty, and the walk goes on without
// reporting an error.
void FileEnumerator::ReadDirectory(const FilePath& dir) {
  directory_entries_.clear();
  DIR* handle = ::opendir(dir.value().c_str());
  if (!handle) {
    return;
  }
  while (struct dirent* entry = ::readdir(handle)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") {
      continue;
    }
    FileInfo info;
    info.filename_ = FilePath(name);
    const std::string full = dir.Append(name).value();
    struct stat link_stat;
    if (::lstat(full.c_str(), &link_stat) != 0) {
      continue;  // Gone since readdir().
    }
    // A link to a file takes the target's size and type. A link to a folder, or one whose target
    // is missing, keeps its own lstat() data, so it counts under FILES and cannot lead the walk
    // into a cycle.
    if (S_ISLNK(link_stat.st_mode)) {
      // Report what a link points to, but as a non-folder so the walk never
      // enters it.
      if (::stat(full.c_str(), &info.stat_) != 0 ||
          S_ISDIR(info.stat_.st_mode)) {
        info.stat_ = link_stat;
      }
    } else {
      info.stat_ = link_stat;
    }
    directory_entries_.push_back(std::move(info));
  }
  ::closedir(handle);
}

}  // namespace base
