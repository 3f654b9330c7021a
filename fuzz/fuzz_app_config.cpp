// Any text taken as a configuration download: it is refused with a reason that quotes nothing of
// it, or it gives records that write out and read back to the same records (the mapping is stable),
// and the production app id makes XML that holds nothing but text. The same text as the
// alternative-store descriptor is read or refused alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/json_mapping.h"
#include "foundation/app_config_document.h"

namespace {
using Kelvanto::AppConfigData;
using Kelvanto::AppConfigDocument;

// The parser's message may name a byte by its code, but never the text around it.
void CheckQuotesNothing(const std::string& error) {
    if (error.empty() || error.find("last read") != std::string::npos) std::abort();
}

// Length of the UTF-8 sequence at s[i] if it is an XML 1.0 character, else 0.
size_t XmlCharLength(std::string_view s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    uint32_t cp = c & (0x7F >> n);
    for (size_t j = 1; j < n; ++j) {
        const unsigned char k = static_cast<unsigned char>(s[i + j]);
        if ((k & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (k & 0x3F);
    }
    const bool shortest = (n == 2 && cp >= 0x80) || (n == 3 && cp >= 0x800) || (n == 4 && cp >= 0x10000);
    const bool allowed = (cp < 0xD800 || (cp > 0xDFFF && cp < 0xFFFE) || (cp >= 0x10000 && cp <= 0x10FFFF));
    return shortest && allowed ? n : 0;
}

void CheckXml(const std::string& id) {
    const std::string xml = AppConfigDocument::BuildXml(id);
    const std::string_view open =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><data><settings><production_app_id>";
    const std::string_view close = "</production_app_id></settings></data>";
    std::string_view body(xml);
    if (body.substr(0, open.size()) != open || body.size() < open.size() + close.size() ||
        body.substr(body.size() - close.size()) != close)
        std::abort();
    body = body.substr(open.size(), body.size() - open.size() - close.size());
    for (size_t i = 0; i < body.size();) {
        if (body[i] == '<' || body[i] == '>') std::abort();
        if (body[i] == '&') {
            const size_t end = body.find(';', i);
            if (end == std::string_view::npos) std::abort();
            const std::string_view entity = body.substr(i, end - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" &&
                entity != "&apos;")
                std::abort();
            i = end + 1;
            continue;
        }
        const size_t n = XmlCharLength(body, i);
        if (n == 0) std::abort();
        i += n;
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    AppConfigData doc;
    std::string error;
    if (AppConfigDocument::Parse(text, doc, error)) {
        if (!doc.info || !doc.settings) std::abort();
        // Written out and read back, the records are the same: the second text equals the first.
        const std::string once = engine::Json::ToJson(doc);
        AppConfigData back;
        std::string again;
        if (!AppConfigDocument::Parse(once, back, again)) std::abort();
        if (engine::Json::ToJson(back) != once) std::abort();
        CheckXml(doc.info->production_app_id);
    } else {
        CheckQuotesNothing(error);
        // Only texts that are no JSON object, or lack info or settings, are refused.
        if (!text.empty() && text[0] == '{' && nlohmann::json::accept(text)) {
            const auto value = nlohmann::json::parse(text);
            const auto info = value.find("info"), settings = value.find("settings");
            if (info != value.end() && info->is_object() && settings != value.end() && settings->is_object())
                std::abort();
        }
    }
    // Any id, not only those a document gives.
    CheckXml(text);

    Kelvanto::UDPData store;
    error.clear();
    if (!AppConfigDocument::ParseStoreDescriptor(text, store, error)) {
        CheckQuotesNothing(error);
    } else {
        Kelvanto::UDPData back;
        if (!AppConfigDocument::ParseStoreDescriptor(engine::Json::ToJson(store), back, error) ||
            engine::Json::ToJson(back) != engine::Json::ToJson(store))
            std::abort();
    }
    return 0;
}
