/*
 * Copies printable ASCII and tabs, tests bytes from 0x80 up as the start of a UTF-8 sequence, and
 * writes whatever fails as a hex escape, all in one pass over the text.
 */
#include "engine/core/printable_text.h"

namespace engine {

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Past the end reads as 0, which lies outside the continuation ranges used below, so a
    // sequence cut off by the end of the text gives 0.
    auto at = [&](size_t j) { return j < s.size() ? static_cast<unsigned char>(s[j]) : 0u; };
    auto cont = [&](size_t j, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(j) >= lo && at(j) <= hi; };
    const unsigned c = at(i);
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    // E0 80 AF would spell '/' in three bytes, so the second byte must start at A0.
    if (c == 0xE0) return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (c == 0xED) return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (c == 0xF0) return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (c == 0xF4) return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

std::string PrintableText(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 0x20 && c < 0x7F) || c == '\t') {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0x80) {
            if (size_t n = Utf8SequenceLength(text, i)) {
                out.append(text.substr(i, n));
                // The loop adds 1 itself, so a 3-byte sequence skips 2 here.
                i += n - 1;
                continue;
            }
        }
        out += "\\x";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 15]);
    }
    return out;
}

}  // namespace engine
