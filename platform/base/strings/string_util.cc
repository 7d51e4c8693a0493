/*
 * Works on strings byte by byte, changing or comparing only ASCII letters and blanks, so that
 * bytes of 0x80 and above pass through unaltered. Trimming finds the first and last byte to keep
 * and returns a view, or a copy when an output string is given. Replacement builds its result
 * apart from the source, and the UTF-8 test leaves decoding to ReadUnicodeCharacter. The overloads
 * that return views allocate nothing, and their results depend on the input's buffer.
 */
#include "base/strings/string_util.h"

#include <algorithm>

#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

template <typename Parts>
std::string JoinParts(const Parts& parts, std::string_view separator) {
  std::string result;
  // A flag, not a test for an empty result, decides on the separator: the parts "" and "a" joined
  // with "," must give ",a".
  bool first = true;
  for (const auto& part : parts) {
    if (!first) {
      result.append(separator);
    }
    result.append(part);
    first = false;
  }
  return result;
}

// The reader leaves i on the last byte of the sequence, and the loop's own increment then moves to
// the next lead byte. The first bad sequence ends the scan, and an empty string is valid.
bool DoIsStringUTF8(std::string_view str, bool allow_noncharacters) {
  for (size_t i = 0; i < str.size(); ++i) {
    uint32_t code_point;
    if (!ReadUnicodeCharacter(str.data(), str.size(), &i, &code_point)) {
      return false;
    }
    if (!allow_noncharacters && !IsValidCharacter(code_point)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string ToLowerASCII(std::string_view str) {
  std::string result(str);
  for (char& c : result) {
    // The char argument selects the constexpr overload from the header, so this isn't recursion.
    c = ToLowerASCII(c);
  }
  return result;
}

std::string ToUpperASCII(std::string_view str) {
  std::string result(str);
  for (char& c : result) {
    c = ToUpperASCII(c);
  }
  return result;
}

bool EqualsCaseInsensitiveASCII(std::string_view a, std::string_view b) {
  // The ranges form compares lengths too, so a string never equals its own prefix.
  return std::ranges::equal(
      a, b, [](char x, char y) { return ToLowerASCII(x) == ToLowerASCII(y); });
}

// Returns a view into input. For " \t a b \r\n" with TRIM_ALL, begin is 3, the last kept byte is
// at 5 and end is 6, which leaves "a b".
std::string_view TrimString(std::string_view input,
                            std::string_view trim_chars,
                            TrimPositions positions) {
  size_t begin = 0;
  size_t end = input.size();
  if (positions & TRIM_LEADING) {
    begin = input.find_first_not_of(trim_chars);
    // No byte outside trim_chars exists, so nothing remains; this also covers an empty input.
    if (begin == std::string_view::npos) {
      return std::string_view();
    }
  }
  if (positions & TRIM_TRAILING) {
    const size_t last = input.find_last_not_of(trim_chars);
    if (last == std::string_view::npos) {
      return std::string_view();
    }
    end = last + 1;
  }
  return begin >= end ? std::string_view() : input.substr(begin, end - begin);
}

bool TrimString(std::string_view input,
                std::string_view trim_chars,
                std::string* output) {
  const std::string_view trimmed = TrimString(input, trim_chars, TRIM_ALL);
  // Trimming only shortens, so comparing sizes is enough to detect a change. It is done before the
  // assignment because input may be a view of *output, whose contents are about to be replaced.
  const bool changed = trimmed.size() != input.size();
  *output = std::string(trimmed);
  return changed;
}

std::string_view TrimWhitespaceASCII(std::string_view input,
                                     TrimPositions positions) {
  return TrimString(input, kWhitespaceASCII, positions);
}

TrimPositions TrimWhitespaceASCII(std::string_view input,
                                  TrimPositions positions,
                                  std::string* output) {
  // An end that isn't to be trimmed gets its outermost index, so the same length formula serves
  // all values of positions.
  const size_t first_good = (positions & TRIM_LEADING)
                                ? input.find_first_not_of(kWhitespaceASCII)
                                : 0;
  // For an empty input the subtraction wraps around, which is harmless only because the test below
  // checks for empty before last_good is used.
  const size_t last_good = (positions & TRIM_TRAILING)
                               ? input.find_last_not_of(kWhitespaceASCII)
                               : input.size() - 1;
  if (input.empty() || first_good == std::string_view::npos ||
      last_good == std::string_view::npos) {
    // All of it was whitespace: it was trimmed from every end asked for.
    const bool was_empty = input.empty();
    // The emptiness of input is saved before this call, since clearing *output could change the
    // text that input views.
    output->clear();
    return was_empty ? TRIM_NONE : positions;
  }
  // `input` may alias `*output`, so the result is built before it is assigned.
  std::string result(input.substr(first_good, last_good - first_good + 1));
  // An end is reported only if its index moved: "a b" gives TRIM_NONE even when TRIM_ALL was asked
  // for.
  const int trimmed =
      (first_good != 0 ? TRIM_LEADING : TRIM_NONE) |
      (last_good != input.size() - 1 ? TRIM_TRAILING : TRIM_NONE);
  *output = std::move(result);
  return static_cast<TrimPositions>(trimmed);
}

bool StartsWith(std::string_view str,
                std::string_view search_for,
                CompareCase case_sensitivity) {
  if (search_for.size() > str.size()) {
    return false;
  }
  const std::string_view head = str.substr(0, search_for.size());
  return case_sensitivity == CompareCase::SENSITIVE
             ? head == search_for
             : EqualsCaseInsensitiveASCII(head, search_for);
}

bool EndsWith(std::string_view str,
              std::string_view search_for,
              CompareCase case_sensitivity) {
  // This must come before the subtraction below, which would wrap around for a longer search_for
  // and make substr throw.
  if (search_for.size() > str.size()) {
    return false;
  }
  const std::string_view tail = str.substr(str.size() - search_for.size());
  return case_sensitivity == CompareCase::SENSITIVE
             ? tail == search_for
             : EqualsCaseInsensitiveASCII(tail, search_for);
}

// Copies the prefix, then alternates untouched stretches with replacements in a new string.
// Because *str stays intact until the final move, find_this and replace_with may view parts of it,
// and inserted text is never searched.
void ReplaceSubstringsAfterOffset(std::string* str,
                                  size_t start_offset,
                                  std::string_view find_this,
                                  std::string_view replace_with) {
  // An empty find_this would match at the same position forever, and an offset past the end would
  // make the last append throw. An offset equal to the size is let through and finds nothing.
  if (find_this.empty() || start_offset > str->size()) {
    return;
  }
  std::string result(str->substr(0, start_offset));
  size_t position = start_offset;
  for (;;) {
    const size_t found = str->find(find_this, position);
    if (found == std::string::npos) {
      break;
    }
    result.append(*str, position, found - position);
    result.append(replace_with);
    position = found + find_this.size();
  }
  result.append(*str, position, std::string::npos);
  *str = std::move(result);
}

void ReplaceFirstSubstringAfterOffset(std::string* str,
                                      size_t start_offset,
                                      std::string_view find_this,
                                      std::string_view replace_with) {
  if (find_this.empty() || start_offset > str->size()) {
    return;
  }
  // A match must start at or after start_offset; the text before it isn't considered.
  const size_t found = str->find(find_this, start_offset);
  if (found != std::string::npos) {
    str->replace(found, find_this.size(), replace_with);
  }
}

std::string JoinString(std::span<const std::string> parts,
                       std::string_view separator) {
  return JoinParts(parts, separator);
}

std::string JoinString(std::span<const std::string_view> parts,
                       std::string_view separator) {
  return JoinParts(parts, separator);
}

std::string JoinString(std::initializer_list<std::string_view> parts,
                       std::string_view separator) {
  return JoinParts(parts, separator);
}

bool IsStringASCII(std::string_view str) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  return std::ranges::all_of(
      str, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsStringUTF8(std::string_view str) {
  return DoIsStringUTF8(str, /*allow_noncharacters=*/false);
}

bool IsStringUTF8AllowingNoncharacters(std::string_view str) {
  return DoIsStringUTF8(str, /*allow_noncharacters=*/true);
}

}  // namespace base
