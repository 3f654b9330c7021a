#pragma once

#include <string>

namespace engine {

// Percent-encoding of text for request addresses. Works on bytes: UTF-8 text is encoded byte by
// byte, hex digits are upper case.
class Url {
public:
    // For one value inside a query or path: everything except A-Z a-z 0-9 - . _ ~ is encoded
    // (a space becomes %20, never '+').
    static std::string EscapeDataString(const std::string& text);
    // For a whole address or a piece that may carry address syntax: encodes only what can never
    // stand in an address (space and other control bytes, bytes 0x7F and above, and
    // " < > \ ^ ` { | }); reserved characters and '%' stay as they are.
    static std::string EscapeUriString(const std::string& text);
    // Decodes every %XX (either case); a '%' not followed by two hex digits stays literally, and
    // '+' stays '+'.
    static std::string Unescape(const std::string& text);
};

}  // namespace engine
