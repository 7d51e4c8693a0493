// Mirrors the platform's base::FileEnumerator on POSIX: lists the entries of a
// folder, optionally recursively, as files and/or folders, optionally filtered
// by a shell pattern (fnmatch) on the entry's name. Links to folders are
// reported but not descended into, so a link cycle cannot make the walk
// endless. The order is the file system's. Leaves out NAMES_ONLY,
// INCLUDE_DOT_DOT, file times in FileInfo and the error query.
#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <sys/stat.h>

#include <cstdint>
#include <stack>
#include <vector>

#include "base/files/file_path.h"

namespace base {

class FileEnumerator {
 public:
  class FileInfo {
   public:
    FileInfo();
    ~FileInfo();

    bool IsDirectory() const;
    // The entry's name without its folder.
    FilePath GetName() const;
    int64_t GetSize() const;
    const struct stat& stat() const { return stat_; }

   private:
    friend class FileEnumerator;

    struct stat stat_;
    FilePath filename_;
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
  };

  // With a pattern, MATCH_ONLY descends only into folders whose names match it;
  // ALL descends into every folder and still reports only matching entries.
  enum class FolderSearchPolicy { MATCH_ONLY, ALL };

  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern,
                 FolderSearchPolicy folder_search_policy);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The next entry's full path, or an empty path when there are no more.
  FilePath Next();
  // The entry last returned by Next().
  FileInfo GetInfo() const;

 private:
  bool ShouldSkip(const FilePath& path) const;
  bool IsPatternMatched(const FilePath& name) const;
  void ReadDirectory(const FilePath& dir);

  FilePath root_path_;
  bool recursive_;
  int file_type_;
  FilePath::StringType pattern_;
  FolderSearchPolicy folder_search_policy_;

  // The entries of the folder being walked and the position in them.
  std::vector<FileInfo> directory_entries_;
  size_t current_directory_entry_ = 0;
  FilePath current_directory_;
  std::stack<FilePath> pending_paths_;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
