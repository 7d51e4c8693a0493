/*
 * Cuts a string in one left-to-right pass, gathering views of the input; the forms that return
 * std::string copy those views only at the end. Each piece goes through one helper that trims it
 * and then decides whether an empty one is kept. The views from SplitStringPiece point into the
 * caller's buffer, so they last only as long as it does.
 */
#include "base/strings/string_split.h"

#include "base/strings/string_util.h"

namespace base {

namespace {

void AddPiece(std::string_view piece,
              WhitespaceHandling whitespace,
              SplitResult result_type,
              std::vector<std::string_view>* pieces) {
  // Trimming comes before the empty test, so a piece made of blanks alone counts as empty and
  // SPLIT_WANT_NONEMPTY drops it.
  if (whitespace == TRIM_WHITESPACE) {
    piece = TrimWhitespaceASCII(piece, TRIM_ALL);
  }
  if (result_type == SPLIT_WANT_ALL || !piece.empty()) {
    pieces->push_back(piece);
  }
}

std::vector<std::string> ToStrings(
    const std::vector<std::string_view>& pieces) {
  return std::vector<std::string>(pieces.begin(), pieces.end());
}

}  // namespace

std::vector<std::string_view> SplitStringPiece(std::string_view input,
                                               std::string_view separators,
                                               WhitespaceHandling whitespace,
                                               SplitResult result_type) {
  std::vector<std::string_view> pieces;
  // Without this exit the loop would add one empty piece for an empty input under SPLIT_WANT_ALL.
  if (input.empty()) {
    return pieces;
  }
  size_t start = 0;
  for (;;) {
    // With no separators at all, find_first_of gives npos and the whole input becomes one piece.
    const size_t end = separators.size() == 1
                           ? input.find(separators[0], start)
                           : input.find_first_of(separators, start);
    // The text after the last separator is a piece too. For "," start is then 1, equal to
    // input.size(), which substr accepts and turns into an empty piece.
    if (end == std::string_view::npos) {
      AddPiece(input.substr(start), whitespace, result_type, &pieces);
      return pieces;
    }
    AddPiece(input.substr(start, end - start), whitespace, result_type,
             &pieces);
    start = end + 1;
  }
}

std::vector<std::string> SplitString(std::string_view input,
                                     std::string_view separators,
                                     WhitespaceHandling whitespace,
                                     SplitResult result_type) {
  return ToStrings(
      SplitStringPiece(input, separators, whitespace, result_type));
}

std::vector<std::string> SplitStringUsingSubstr(std::string_view input,
                                                std::string_view delimiter,
                                                WhitespaceHandling whitespace,
                                                SplitResult result_type) {
  std::vector<std::string_view> pieces;
  if (input.empty()) {
    return {};
  }
  // An empty delimiter would match at start itself and start would never advance, so the input is
  // handled as a single piece.
  if (delimiter.empty()) {
    AddPiece(input, whitespace, result_type, &pieces);
    return ToStrings(pieces);
  }
  size_t start = 0;
  for (;;) {
    const size_t end = input.find(delimiter, start);
    if (end == std::string_view::npos) {
      AddPiece(input.substr(start), whitespace, result_type, &pieces);
      return ToStrings(pieces);
    }
    AddPiece(input.substr(start, end - start), whitespace, result_type,
             &pieces);
    start = end + delimiter.size();
  }
}

}  // namespace base
