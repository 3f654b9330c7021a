#include "diagnostics/key_mask.h"

#include <vector>

namespace Kelvanto {

std::string KeyMask::Mask(const std::string& key) {
    // Start offsets of the code points (continuation bytes 10xxxxxx belong to the one before).
    std::vector<size_t> starts;
    for (size_t i = 0; i < key.size(); ++i)
        if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t count = starts.size();
    if (count <= kFullyHiddenUpTo) return std::string(count, '*');
    return std::string(count - kShownCharacters, '*') + key.substr(starts[count - kShownCharacters]);
}

}  // namespace Kelvanto
