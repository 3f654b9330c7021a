/*
 * Percent-encodes and decodes text one byte at a time. Both escape functions share the loop in
 * Escape and differ only in the test that says which bytes pass unchanged. Unescape goes the other
 * way in a single pass.
 */
#include "engine/net/url.h"

namespace engine {
namespace {
constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// '%' is not listed, so EscapeUriString leaves an existing "%20" alone, while EscapeDataString
// turns it into "%2520".
bool NeverInUri(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}':
            return true;
        default:
            return false;
    }
}

template <class Keep>
std::string Escape(const std::string& text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex. As
        // unsigned it splits into 12 and 3, giving "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string Url::EscapeDataString(const std::string& text) { return Escape(text, IsUnreserved); }

std::string Url::EscapeUriString(const std::string& text) {
    return Escape(text, [](unsigned char c) { return !NeverInUri(c); });
}

std::string Url::Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes first so that neither digit is read past the end; a final "%4" is
        // copied as it is.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is '/'. Decoded bytes are not looked at again,
            // so "%2541" becomes "%41".
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace engine
