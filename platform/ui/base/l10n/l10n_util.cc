/*
 * Fetches messages by id from the shared resource bundle and fills in their placeholders. All the
 * work is done in UTF-16; the UTF-8 functions convert the finished text.
 */
#include "ui/base/l10n/l10n_util.h"

#include <span>

#include "base/check.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {

namespace {

// Makes one pass over the format and never rescans inserted text, so a "$1" inside a replacement
// stays as it is. With the single replacement "x", "$$5 $1 $2" becomes "$5 x ".
std::u16string ReplacePlaceholders(std::u16string_view format,
                                   std::span<const std::u16string_view> replacements) {
  std::u16string formatted;
  formatted.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    const char16_t c = format[i];
    // The length test comes before the read of format[i + 1], so a "$" at the very end is copied
    // as an ordinary character.
    if (c != u'$' || i + 1 == format.size()) {
      formatted.push_back(c);
      continue;
    }
    const char16_t next = format[i + 1];
    if (next == u'$') {
      formatted.push_back(u'$');
      ++i;
    } else if (next >= u'1' && next <= u'9') {
      const size_t index = static_cast<size_t>(next - u'1');
      if (index < replacements.size()) {
        formatted.append(replacements[index]);
      }
      // The digit is consumed even when nothing was inserted; otherwise "$2" without a second
      // replacement would leave a "2" behind.
      ++i;
    } else {
      formatted.push_back(c);
    }
  }
  return formatted;
}

}  // namespace

std::string GetStringUTF8(int message_id) {
  return base::UTF16ToUTF8(GetStringUTF16(message_id));
}

std::u16string GetStringUTF16(int message_id) {
  return ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
}

std::u16string GetStringFUTF16(int message_id, std::u16string_view a) {
  const std::u16string_view replacements[] = {a};
  return ReplacePlaceholders(GetStringUTF16(message_id), replacements);
}

std::string GetStringFUTF8(int message_id, std::u16string_view a) {
  return base::UTF16ToUTF8(GetStringFUTF16(message_id, a));
}

std::u16string GetStringFUTF16(int message_id,
                               const std::vector<std::u16string>& replacements,
                               std::vector<size_t>* offsets) {
  CHECK(!offsets) << "the stand-in computes no placeholder offsets";
  // The views borrow the caller's strings, which outlive the call below; the result is a new
  // string.
  std::vector<std::u16string_view> views(replacements.begin(),
                                         replacements.end());
  return ReplacePlaceholders(GetStringUTF16(message_id), views);
}

}  // namespace l10n_util
