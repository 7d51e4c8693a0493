// Mirrors the platform's base::FilePath for POSIX: a path held as a byte
// string, with the platform's rules for names, extensions (including the common
// double extensions such as ".tar.gz"), components and parent references. Paths
// are cut at the first NUL, as the platform does. Leaves out the Windows forms
// (drive letters, wide strings, case-insensitive comparison) and the
// content-URI support.
#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class FilePath {
 public:
  using StringType = std::string;
  using StringViewType = std::string_view;
  using CharType = char;

  // The separators of path components; the first is the one this class writes.
  static constexpr CharType kSeparators[] = "/";
  static constexpr size_t kSeparatorsLength = std::size(kSeparators);
  static constexpr CharType kCurrentDirectory[] = ".";
  static constexpr CharType kParentDirectory[] = "..";
  static constexpr CharType kExtensionSeparator = '.';

  FilePath();
  explicit FilePath(StringViewType path);
  FilePath(const FilePath&);
  FilePath& operator=(const FilePath&);
  FilePath(FilePath&&) noexcept;
  FilePath& operator=(FilePath&&) noexcept;
  ~FilePath();

  bool operator==(const FilePath& that) const { return path_ == that.path_; }
  bool operator!=(const FilePath& that) const { return path_ != that.path_; }
  bool operator<(const FilePath& that) const { return path_ < that.path_; }

  const StringType& value() const { return path_; }
  [[nodiscard]] bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  static bool IsSeparator(CharType character);

  // The components from the root down: "/a/b" gives {"/", "a", "b"}.
  std::vector<StringType> GetComponents() const;

  // True when this path is a strict ancestor of `child`, compared component by
  // component.
  bool IsParent(const FilePath& child) const;
  // When this path is a strict ancestor of `child`, appends the rest of `child`
  // to `*path` (if not null) and returns true.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  // The folder holding this path: "a/b" -> "a", "a" -> ".", "/a" -> "/", "/" ->
  // "/".
  [[nodiscard]] FilePath DirName() const;
  // The last component: "a/b" -> "b", "/" -> "/".
  [[nodiscard]] FilePath BaseName() const;

  // The extension of the last component with its dot; a common double extension
  // is kept whole
  // ("x.tar.gz" -> ".tar.gz"). Empty when there is none, and for "." and "..".
  [[nodiscard]] StringType Extension() const;
  // Only the last extension: "x.tar.gz" -> ".gz".
  [[nodiscard]] StringType FinalExtension() const;
  [[nodiscard]] FilePath RemoveExtension() const;
  [[nodiscard]] FilePath RemoveFinalExtension() const;
  // "foo.txt" + "_1" -> "foo_1.txt". Empty for an empty path, "." or "..".
  [[nodiscard]] FilePath InsertBeforeExtension(StringViewType suffix) const;
  [[nodiscard]] FilePath InsertBeforeExtensionASCII(
      std::string_view suffix) const;
  // Adds an extension, with or without its leading dot: "a.log" + "1" ->
  // "a.log.1". Empty for an empty path, "." or "..".
  [[nodiscard]] FilePath AddExtension(StringViewType extension) const;
  [[nodiscard]] FilePath AddExtensionASCII(std::string_view extension) const;
  // Replaces the extension (removes it when `extension` is empty or "."). Empty
  // for an empty path,
  // "." or "..".
  [[nodiscard]] FilePath ReplaceExtension(StringViewType extension) const;
  bool MatchesExtension(StringViewType extension) const;
  bool MatchesFinalExtension(StringViewType extension) const;

  // Joins `component` under this path with one separator. Appending "" or "."
  // returns this path; appending to "." returns the component.
  [[nodiscard]] FilePath Append(StringViewType component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const;
  [[nodiscard]] FilePath AppendASCII(std::string_view component) const;

  bool IsAbsolute() const;
  bool EndsWithSeparator() const;
  [[nodiscard]] FilePath AsEndingWithSeparator() const;
  [[nodiscard]] FilePath StripTrailingSeparators() const;

  // True when a component consists of dots (and whitespace) and contains "..",
  // which every file system may treat as a step up. Callers use it to refuse
  // paths that could leave a folder.
  bool ReferencesParent() const;

  // The path when it is plain ASCII, otherwise an empty string.
  std::string MaybeAsASCII() const;
  // On POSIX the bytes are assumed to be UTF-8 already.
  std::string AsUTF8Unsafe() const;
  static FilePath FromUTF8Unsafe(std::string_view utf8);
  static FilePath FromASCII(std::string_view ascii);

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& file_path);

}  // namespace base

#endif  // BASE_FILES_FILE_PATH_H_
