#include "foundation/app_config_document.h"

#include <cstdint>

namespace Kelvanto {
namespace {

// The JSON parser quotes the text around the fault ("last read: '...'"); the document may hold
// network keys, so only the parser's position and reason are kept.
std::string WithoutQuotedText(std::string message) {
    if (auto cut = message.find("; last read"); cut != std::string::npos) message.erase(cut);
    return message;
}

// Length of the UTF-8 sequence at s[i] and its code point; 0 for bytes that are no UTF-8.
size_t Utf8At(const std::string& s, size_t i, uint32_t& cp) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80                 ? 1
                     : c >= 0xC2 && c <= 0xDF ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || i + n > s.size()) return 0;
    cp = n == 1 ? c : c & (0x7F >> n);
    for (size_t j = 1; j < n; ++j) {
        const unsigned char k = static_cast<unsigned char>(s[i + j]);
        if ((k & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (k & 0x3F);
    }
    const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);  // C0 and C1 never lead
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
    return n;
}

// XML text content: markup characters as entities; what XML 1.0 cannot hold (control characters,
// U+FFFE and U+FFFF) left out, and bytes that are no UTF-8 replaced, so the file always parses.
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = Utf8At(text, i, cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        switch (cp) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || cp == 0xFFFE || cp == 0xFFFF)
                    break;
                out.append(text, i, n);
        }
        i += n;
    }
    return out;
}

}  // namespace

bool AppConfigDocument::Parse(const std::string& text, AppConfigData& out, std::string& error) {
    if (text.empty() || text[0] != '{') {
        error = "the text is not a JSON object";
        return false;
    }
    AppConfigData data;
    std::string parseError;
    if (!engine::Json::FromJson(text, data, &parseError)) {
        error = WithoutQuotedText(parseError);
        return false;
    }
    if (!data.info || !data.settings) {
        error = "the document has no info or settings";
        return false;
    }
    out = std::move(data);
    return true;
}

bool AppConfigDocument::ParseStoreDescriptor(const std::string& text, UDPData& out, std::string& error) {
    std::string parseError;
    if (engine::Json::FromJson(text, out, &parseError)) return true;
    error = WithoutQuotedText(parseError);
    return false;
}

std::string AppConfigDocument::BuildXml(const std::string& production_app_id) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<data><settings><production_app_id>" +
           XmlEscape(production_app_id) + "</production_app_id></settings></data>";
}

}  // namespace Kelvanto
