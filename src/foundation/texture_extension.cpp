#include "foundation/texture_extension.h"

#include <cstring>
#include <vector>

#include "engine/render/texture2d.h"

namespace Kelvanto {

namespace {
uint32_t Packed(engine::Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, sizeof v);
    return v;
}

// A scan-line fill. `paintable(i)` says whether pixel i is to be painted now; it
// must turn false once the pixel is painted (or marked), so that every pixel is taken once. From
// each queued point the row is walked right and left; a pixel of the rows above and below is
// queued where a paintable run starts, which covers the same pixels as queueing every paintable
// neighbour with a fraction of the queue.
template <class Paintable, class Paint>
void ScanFill(int w, int h, int sx, int sy, Paintable paintable, Paint paint) {
    std::vector<TextureExtension::Point> queue;
    queue.push_back({sx, sy});
    auto seedRow = [&](int left, int right, int row) {
        if (row < 0 || row >= h) return;
        const size_t base = static_cast<size_t>(row) * static_cast<size_t>(w);
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            const bool p = paintable(base + static_cast<size_t>(x));
            if (p && !inRun) queue.push_back({x, row});
            inRun = p;
        }
    };
    while (!queue.empty()) {
        const TextureExtension::Point pt = queue.back();
        queue.pop_back();
        const size_t base = static_cast<size_t>(pt.y) * static_cast<size_t>(w);
        if (!paintable(base + static_cast<size_t>(pt.x))) continue;
        int left = pt.x;
        int right = pt.x;
        while (right + 1 < w && paintable(base + static_cast<size_t>(right + 1))) ++right;
        while (left - 1 >= 0 && paintable(base + static_cast<size_t>(left - 1))) --left;
        for (int x = left; x <= right; ++x) paint(base + static_cast<size_t>(x));
        seedRow(left, right, pt.y + 1);
        seedRow(left, right, pt.y - 1);
    }
}

bool Inside(const engine::Texture2D& tex, int x, int y) {
    return x >= 0 && y >= 0 && x < tex.width() && y < tex.height();
}

void WriteBack(engine::Texture2D& tex, std::vector<engine::Color32>&& px) {
    tex.ReplacePixels32(tex.width(), tex.height(), std::move(px));
}
}  // namespace

static_assert(sizeof(engine::Color32) == sizeof(uint32_t), "Color32 packs into 32 bits");

void TextureExtension::FloodFillArea(engine::Texture2D& tex, int x, int y, engine::Color32 fill) {
    if (!Inside(tex, x, y)) return;
    const int w = tex.width();
    const uint32_t reference = Packed(tex.GetPixel32(x, y));
    const uint32_t paint = Packed(fill);
    if (reference == paint) return;  // already the fill colour: nothing changes
    std::vector<engine::Color32> px = tex.GetPixels32();
    ScanFill(
        w, tex.height(), x, y, [&](size_t i) { return Packed(px[i]) == reference; },
        [&](size_t i) { px[i] = fill; });
    WriteBack(tex, std::move(px));
}

void TextureExtension::FloodFillBorder(engine::Texture2D& tex, int x, int y, engine::Color32 fill,
                                       engine::Color32 border) {
    if (!Inside(tex, x, y)) return;
    const uint32_t stop = Packed(border);
    std::vector<engine::Color32> px = tex.GetPixels32();
    std::vector<uint8_t> visited(px.size(),
                                 0);  // a pixel is painted once, even where it already has the fill colour
    ScanFill(
        tex.width(), tex.height(), x, y, [&](size_t i) { return !visited[i] && Packed(px[i]) != stop; },
        [&](size_t i) {
            visited[i] = 1;
            px[i] = fill;
        });
    WriteBack(tex, std::move(px));
}

}  // namespace Kelvanto
