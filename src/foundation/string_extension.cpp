/*
 * Decodes the first UTF-8 character with ICU, lowers it and joins it to the untouched remaining
 * bytes.
 */
#include "foundation/string_extension.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace game {

std::string StringExtension::FirstLetterLowercase(const std::string& text) {
    if (text.empty()) return text;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // A UTF-8 character takes at most four bytes, so a short prefix is enough to decode it.
    const int32_t length = static_cast<int32_t>(text.size() < 8 ? text.size() : 8);
    int32_t end = 0;
    UChar32 c = 0;
    U8_NEXT(bytes, end, length, c);
    if (c < 0) return text;
    UChar32 lower = u_tolower(c);
    if (lower == c) return text;
    uint8_t buf[U8_MAX_LENGTH];
    int32_t written = 0;
    UBool error = false;
    U8_APPEND(buf, written, U8_MAX_LENGTH, lower, error);
    if (error) return text;
    // end counts source bytes; the lower-case form may differ in length.
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(written)) +
           text.substr(static_cast<size_t>(end));
}

}  // namespace game
