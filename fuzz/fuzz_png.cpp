// Any bytes fed to the PNG decoder are either refused or give an image that encodes and decodes
// back to the same pixels; nothing crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (!engine::Png::Decode(data, size, w, h, rgba, &why)) return 0;
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) std::abort();
    auto again = engine::Png::Encode(w, h, rgba);
    int w2 = 0, h2 = 0;
    std::vector<uint8_t> back;
    if (!engine::Png::Decode(again, w2, h2, back) || w2 != w || h2 != h || back != rgba) std::abort();
    return 0;
}
