/*
 * Implements path handling as pure text work: nothing here asks the file system, so links and ".."
 * are not resolved. Construction cuts the bytes at the first NUL, and the operations that return a
 * path build a new one and leave the original as it was. DirName() and BaseName() first strip
 * trailing separators, and GetComponents() repeats the two until the root or "." is reached; the
 * ancestor and parent-reference checks work on those components. The extension methods look for
 * dots in the base name first, and the removing ones then cut the full path.
 */
#include "base/files/file_path.h"

#include <algorithm>
#include <ostream>

namespace base {

namespace {

using StringType = FilePath::StringType;
using StringViewType = FilePath::StringViewType;

// A final extension from this list joins the one before it when that one is
// short: "x.tar.gz".
constexpr std::string_view kCommonDoubleExtensionSuffixes[] = {
    "gz", "xz", "bz2", "z", "bz"};
// Matched as a whole, without the leading dot. "js" is not in the list above, so without this
// entry "x.user.js" would have the extension ".js".
constexpr std::string_view kCommonDoubleExtensions[] = {"user.js"};

// Folds only A to Z, by adding 32 ('A' is 65, 'a' is 97), so the result does not depend on the
// locale, and the bytes of non-ASCII characters must match exactly. Different lengths compare
// unequal.
bool EqualsIgnoringASCIICase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    return lower(x) == lower(y);
  });
}

bool IsEmptyOrSpecialCase(const StringType& path) {
  return path.empty() || path == FilePath::kCurrentDirectory ||
         path == FilePath::kParentDirectory;
}

// Searches the whole string, so on a full path the dot may lie in a folder's name: "a.b/c" gives
// 1. Callers therefore pass a base name or first check that the base name has an extension.
StringType::size_type FinalExtensionSeparatorPosition(const StringType& path) {
  if (path == FilePath::kCurrentDirectory ||
      path == FilePath::kParentDirectory) {
    return StringType::npos;
  }
  return path.rfind(FilePath::kExtensionSeparator);
}

StringType::size_type ExtensionSeparatorPosition(const StringType& path) {
  const StringType::size_type last_dot = FinalExtensionSeparatorPosition(path);
  // No extension, or the extension is the whole name.
  if (last_dot == StringType::npos || last_dot == 0) {
    // Returning here also keeps `last_dot - 1` below from wrapping around when the dot is at 0, as
    // in ".profile".
    return last_dot;
  }
  const StringType::size_type penultimate_dot =
      path.rfind(FilePath::kExtensionSeparator, last_dot - 1);
  // The count leaves out the array's terminating NUL, which find_last_of() would otherwise take as
  // one more separator.
  const StringType::size_type last_separator = path.find_last_of(
      FilePath::kSeparators, last_dot - 1, FilePath::kSeparatorsLength - 1);
  if (penultimate_dot == StringType::npos ||
      (last_separator != StringType::npos &&
       penultimate_dot < last_separator)) {
    // "a.b/c.gz" has dots at 1 and 5 and a separator at 3: the earlier dot belongs to the folder,
    // so the extension starts at 5.
    return last_dot;
  }
  const std::string_view double_extension(path.data() + penultimate_dot + 1,
                                          path.size() - penultimate_dot - 1);
  for (std::string_view known : kCommonDoubleExtensions) {
    if (EqualsIgnoringASCIICase(double_extension, known)) {
      return penultimate_dot;
    }
  }
  const std::string_view final_extension(path.data() + last_dot + 1,
                                         path.size() - last_dot - 1);
  for (std::string_view suffix : kCommonDoubleExtensionSuffixes) {
    // The distance includes the first dot, so the middle part may have one to four characters. In
    // "foo.tar.gz" the dots are at 3 and 7, distance 4, and the result is 3. In "foo.toolong.gz"
    // the distance is 8 and in "foo..gz" it is 1, so there the last dot is returned.
    if (EqualsIgnoringASCIICase(final_extension, suffix) &&
        last_dot - penultimate_dot <= 5 && last_dot - penultimate_dot > 1) {
      return penultimate_dot;
    }
  }
  return last_dot;
}

bool AreAllSeparators(const StringType& input) {
  return std::ranges::all_of(input, FilePath::IsSeparator);
}

// System calls take a path as a NUL-terminated string and ignore what follows the first NUL.
// Cutting here keeps checks on a path and its later use on the same bytes.
StringViewType CutAtNul(StringViewType value) {
  const size_t nul = value.find('\0');
  return nul == StringViewType::npos ? value : value.substr(0, nul);
}

}  // namespace

FilePath::FilePath() = default;
FilePath::FilePath(StringViewType path) : path_(CutAtNul(path)) {}
FilePath::FilePath(const FilePath&) = default;
FilePath& FilePath::operator=(const FilePath&) = default;
FilePath::FilePath(FilePath&&) noexcept = default;
FilePath& FilePath::operator=(FilePath&&) noexcept = default;
FilePath::~FilePath() = default;

// static
bool FilePath::IsSeparator(CharType character) {
  return character == kSeparators[0];
}

std::vector<FilePath::StringType> FilePath::GetComponents() const {
  std::vector<StringType> reversed;
  if (empty()) {
    return reversed;
  }
  FilePath current = *this;
  FilePath base;
  // DirName() ends at a fixed point, "/", "//" or ".", which stops the loop. "/a/b" yields "b",
  // then "a", and leaves "/" for the code below.
  while (current != current.DirName()) {
    base = current.BaseName();
    // For "///" the base name is "/", and so is the parent; skipping it here keeps the root from
    // being listed twice.
    if (!AreAllSeparators(base.value())) {
      reversed.push_back(base.value());
    }
    current = current.DirName();
  }
  // The root ("/" or "//"), if any.
  base = current.BaseName();
  // A relative path ends at ".", which is not listed, so "./a" and "a" both give {"a"}. A "."
  // further in is kept: "a/./b" has three components.
  if (!base.value().empty() && base.value() != kCurrentDirectory) {
    reversed.push_back(base.value());
  }
  return {reversed.rbegin(), reversed.rend()};
}

bool FilePath::IsParent(const FilePath& child) const {
  return AppendRelativePath(child, nullptr);
}

bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  const std::vector<StringType> parent_components = GetComponents();
  const std::vector<StringType> child_components = child.GetComponents();
  // "" and "." have no components and so are no ancestor, not even of "a". Requiring a longer
  // child makes the ancestor strict and keeps std::equal() within the child's components.
  if (parent_components.empty() ||
      parent_components.size() >= child_components.size()) {
    return false;
  }
  if (!std::equal(parent_components.begin(), parent_components.end(),
                  child_components.begin())) {
    return false;
  }
  // IsParent() passes null because it needs just the answer. On the false returns above, `*path`
  // is left untouched.
  if (path) {
    for (size_t i = parent_components.size(); i < child_components.size();
         ++i) {
      *path = path->Append(child_components[i]);
    }
  }
  return true;
}

FilePath FilePath::DirName() const {
  FilePath new_path(path_);
  // Without this, the last separator of "/aa/bb/" would be the trailing one, and the result
  // "/aa/bb" instead of "/aa".
  new_path.StripTrailingSeparatorsInternal();
  const StringType::size_type last_separator = new_path.path_.find_last_of(
      kSeparators, StringType::npos, kSeparatorsLength - 1);
  if (last_separator == StringType::npos) {
    // No separator: the folder is the current one.
    new_path.path_.clear();
  } else if (last_separator == 0) {
    // The parent is the root.
    new_path.path_.resize(1);
  } else if (last_separator == 1 && IsSeparator(new_path.path_[0])) {
    // "//" is kept as a root of its own, as POSIX allows.
    new_path.path_.resize(2);
  } else {
    new_path.path_.resize(last_separator);
  }
  // Removes separators that stood before the last one: "aa//bb" is cut at index 3 to "aa/", and
  // this makes it "aa".
  new_path.StripTrailingSeparatorsInternal();
  if (new_path.path_.empty()) {
    new_path.path_.push_back(kCurrentDirectory[0]);
  }
  return new_path;
}

FilePath FilePath::BaseName() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  const StringType::size_type last_separator = new_path.path_.find_last_of(
      kSeparators, StringType::npos, kSeparatorsLength - 1);
  // A path made of separators only is its own base name.
  if (last_separator != StringType::npos &&
      last_separator < new_path.path_.size() - 1) {
    new_path.path_.erase(0, last_separator + 1);
  }
  return new_path;
}

FilePath::StringType FilePath::Extension() const {
  const FilePath base(BaseName());
  const StringType::size_type dot = ExtensionSeparatorPosition(base.path_);
  return dot == StringType::npos ? StringType() : base.path_.substr(dot);
}

FilePath::StringType FilePath::FinalExtension() const {
  const FilePath base(BaseName());
  const StringType::size_type dot = FinalExtensionSeparatorPosition(base.path_);
  return dot == StringType::npos ? StringType() : base.path_.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  // Guards the search below, which runs on the full path: for "a.b/c" it would find the folder's
  // dot and return "a".
  if (Extension().empty()) {
    return *this;
  }
  // Working on the full path keeps the folder part. A separator after the name goes with the
  // extension, so "dir.d/" becomes "dir".
  const StringType::size_type dot = ExtensionSeparatorPosition(path_);
  return dot == StringType::npos ? *this : FilePath(path_.substr(0, dot));
}

FilePath FilePath::RemoveFinalExtension() const {
  if (FinalExtension().empty()) {
    return *this;
  }
  const StringType::size_type dot = FinalExtensionSeparatorPosition(path_);
  return dot == StringType::npos ? *this : FilePath(path_.substr(0, dot));
}

FilePath FilePath::InsertBeforeExtension(StringViewType suffix) const {
  // Comes before the check for special names, so an empty suffix returns even ".." unchanged.
  if (suffix.empty()) {
    return *this;
  }
  if (IsEmptyOrSpecialCase(BaseName().value())) {
    return FilePath();
  }
  StringType result = RemoveExtension().value();
  result.append(CutAtNul(suffix));
  result.append(Extension());
  return FilePath(result);
}

FilePath FilePath::InsertBeforeExtensionASCII(std::string_view suffix) const {
  return InsertBeforeExtension(suffix);
}

FilePath FilePath::AddExtension(StringViewType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) {
    return FilePath();
  }
  extension = CutAtNul(extension);
  // A lone dot counts as no extension. The check also ensures that extension[0] exists below.
  if (extension.empty() ||
      extension == StringViewType(&kExtensionSeparator, 1)) {
    return *this;
  }
  StringType result = path_;
  // Exactly one dot between the name and the new extension.
  if (extension[0] != kExtensionSeparator &&
      (result.empty() || result.back() != kExtensionSeparator)) {
    result.push_back(kExtensionSeparator);
  }
  result.append(extension);
  return FilePath(result);
}

FilePath FilePath::AddExtensionASCII(std::string_view extension) const {
  return AddExtension(extension);
}

FilePath FilePath::ReplaceExtension(StringViewType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) {
    return FilePath();
  }
  // Takes off a double extension as a whole: replacing that of "foo.tar.gz" with "zip" gives
  // "foo.zip".
  const FilePath without = RemoveExtension();
  extension = CutAtNul(extension);
  if (extension.empty() ||
      extension == StringViewType(&kExtensionSeparator, 1)) {
    return without;
  }
  StringType result = without.value();
  if (extension[0] != kExtensionSeparator) {
    result.push_back(kExtensionSeparator);
  }
  result.append(extension);
  return FilePath(result);
}

bool FilePath::MatchesExtension(StringViewType extension) const {
  // `extension` needs its leading dot: "txt" does not match the name "a.txt". An empty one matches
  // a name without an extension.
  return EqualsIgnoringASCIICase(Extension(), extension);
}

bool FilePath::MatchesFinalExtension(StringViewType extension) const {
  return EqualsIgnoringASCIICase(FinalExtension(), extension);
}

FilePath FilePath::Append(StringViewType component) const {
  const StringViewType appended = CutAtNul(component);
  if (appended.empty() || appended == kCurrentDirectory) {
    return *this;
  }
  if (path_ == kCurrentDirectory) {
    return FilePath(appended);
  }
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  // An empty path gets no separator, or the relative "cc" would turn into "/cc". The root "/"
  // already ends with one.
  if (!new_path.path_.empty() && !IsSeparator(new_path.path_.back())) {
    new_path.path_.push_back(kSeparators[0]);
  }
  new_path.path_.append(appended);
  return new_path;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringViewType(component.value()));
}

FilePath FilePath::AppendASCII(std::string_view component) const {
  return Append(component);
}

bool FilePath::IsAbsolute() const {
  return !path_.empty() && IsSeparator(path_[0]);
}

bool FilePath::EndsWithSeparator() const {
  return !path_.empty() && IsSeparator(path_.back());
}

FilePath FilePath::AsEndingWithSeparator() const {
  // Adding a separator to an empty path would turn it into the root.
  if (empty() || EndsWithSeparator()) {
    return *this;
  }
  return FilePath(path_ + kSeparators[0]);
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath new_path(path_);
  new_path.StripTrailingSeparatorsInternal();
  return new_path;
}

bool FilePath::ReferencesParent() const {
  if (path_.find(kParentDirectory) == StringType::npos) {
    return false;
  }
  for (const StringType& component : GetComponents()) {
    // ".. " and "..." pass both tests. "..a" fails the first, and ". ." the second, because its
    // dots are not adjacent.
    if (component.find_first_not_of(". \n\r\t") == StringType::npos &&
        component.find(kParentDirectory) != StringType::npos) {
      return true;
    }
  }
  return false;
}

std::string FilePath::MaybeAsASCII() const {
  for (char c : path_) {
    // char may be signed, and then a byte such as 0xc3 would be negative and count as less than
    // 0x80 without the cast.
    if (static_cast<unsigned char>(c) >= 0x80) {
      return std::string();
    }
  }
  return path_;
}

std::string FilePath::AsUTF8Unsafe() const {
  return path_;
}

// static
FilePath FilePath::FromUTF8Unsafe(std::string_view utf8) {
  return FilePath(utf8);
}

// static
FilePath FilePath::FromASCII(std::string_view ascii) {
  return FilePath(ascii);
}

void FilePath::StripTrailingSeparatorsInternal() {
  // Keeps a root of one separator, and a root of exactly two ("//"), which
  // POSIX lets a system give its own meaning; three or more collapse to "/".
  const StringType::size_type start = 1;
  StringType::size_type last_stripped = StringType::npos;
  // The loop stops at position 1, so the first character survives. At position 2 the separator
  // goes if the first character is not one ("a/" becomes "a") or if a third was just stripped:
  // "///" shrinks to "//" and then to "/". A plain "//" meets none of the conditions and stays.
  for (StringType::size_type pos = path_.size();
       pos > start && IsSeparator(path_[pos - 1]); --pos) {
    if (pos != start + 1 || last_stripped == start + 2 ||
        !IsSeparator(path_[start - 1])) {
      path_.resize(pos - 1);
      last_stripped = pos;
    }
  }
}

std::ostream& operator<<(std::ostream& out, const FilePath& file_path) {
  return out << file_path.value();
}

}  // namespace base
