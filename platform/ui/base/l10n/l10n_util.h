// Mirrors the platform's ui/base/l10n/l10n_util.h for the shared resource bundle's localized
// messages: plain and formatted (one placeholder) messages in UTF-8 and UTF-16. Placeholders are
// "$1" to "$9"; "$$" stands for one "$", and a placeholder without a replacement is dropped. Left
// out: locale selection, plural and number formatting, and placeholder offsets.
#ifndef UI_BASE_L10N_L10N_UTIL_H_
#define UI_BASE_L10N_L10N_UTIL_H_

#include <string>
#include <string_view>
#include <vector>

namespace l10n_util {

std::string GetStringUTF8(int message_id);
std::u16string GetStringUTF16(int message_id);

// The message with "$1" replaced by `a`.
std::u16string GetStringFUTF16(int message_id, std::u16string_view a);
std::string GetStringFUTF8(int message_id, std::u16string_view a);

// The message with "$1" to "$N" replaced by the N `replacements`. The stand-in
// computes no offsets: `offsets` must be null.
std::u16string GetStringFUTF16(int message_id,
                               const std::vector<std::u16string>& replacements,
                               std::vector<size_t>* offsets);

}  // namespace l10n_util

#endif  // UI_BASE_L10N_L10N_UTIL_H_
