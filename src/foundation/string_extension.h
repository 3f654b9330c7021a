#pragma once

#include <string>

namespace game {

// Text helpers.
class StringExtension {
public:
    // The first character lower-cased without regard to culture ("Bath" -> "bath", "Ärger" ->
    // "ärger"); the rest unchanged. An empty text, or one that does not start with a valid UTF-8
    // character, comes back unchanged.
    static std::string FirstLetterLowercase(const std::string& text);
};

}  // namespace game
