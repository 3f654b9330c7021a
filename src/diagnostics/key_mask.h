#pragma once

#include <string>

namespace Kelvanto {

// Network keys as diagnostics may show them. A key longer than 8 characters shows its last four
// characters behind one "*" per hidden character; a key of 8 characters or fewer is hidden in full
// (its last four would be half of it or more). Characters are UTF-8 code points; an empty key
// stays empty.
class KeyMask {
public:
    static constexpr size_t kShownCharacters = 4;
    static constexpr size_t kFullyHiddenUpTo = 8;
    static std::string Mask(const std::string& key);
};

}  // namespace Kelvanto
