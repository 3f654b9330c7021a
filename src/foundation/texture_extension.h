#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {
class Texture2D;
}

namespace Kelvanto {

// Flood fills on textures (4-connected: a diagonal neighbour is not reached). All pixels are read
// once and written back once; uploading the texture is left to the caller. A start outside the
// texture does nothing; the walks stop at the texture's edges.
class TextureExtension {
public:
    // Pixel coordinates: 32-bit, so textures wider or taller than 32767 pixels work too.
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
    };

    // Paints the area of the start pixel's colour that the start reaches with fill.
    static void FloodFillArea(engine::Texture2D& tex, int x, int y, engine::Color32 fill);
    // Paints every pixel the start reaches without crossing the border colour (the border stays).
    static void FloodFillBorder(engine::Texture2D& tex, int x, int y, engine::Color32 fill,
                                engine::Color32 border);
};

}  // namespace Kelvanto
