/*
 * Multiplies a paint picture into a shape picture on the CPU and keeps the result until an input
 * changes. Composed, composedVersion and TakeChangedArea all go through Refresh first, so
 * whichever is called first does the work and the others find it done. Rebuilt boxes pile up in
 * changed_ until TakeChangedArea hands them over.
 */
#include "engine/render/region_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace engine {

// Transforms three corners of the unit quad and takes differences, so the axes carry the
// transform's scale and rotation.
RegionRenderer::Quad RegionRenderer::WorldQuad() const {
    Transform* t = transform();
    if (!t) return {Vector3::Zero(), Vector3::Zero(), Vector3::Zero()};
    Vector3 o = t->TransformPoint({-0.5f, -0.5f, 0});
    Vector3 x = t->TransformPoint({0.5f, -0.5f, 0}) - o;
    Vector3 y = t->TransformPoint({-0.5f, 0.5f, 0}) - o;
    return {o, x, y};
}

Bounds RegionRenderer::bounds() const {
    const Quad q = WorldQuad();
    return QuadBounds(q.origin, q.axisX, q.axisY);
}

bool RegionRenderer::HasContent() const { return shape && shape->width() > 0 && shape->height() > 0; }

Color32 RegionRenderer::Combine(Color32 p, Color32 s, float alpha) {
    // Rounded byte product where 255 acts as one: 255 with 200 gives 200, 128 with 128 gives 64.
    auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    const unsigned sa = static_cast<unsigned>(mul(p.a, s.a) * a + 0.5f);
    return {mul(p.r, s.r), mul(p.g, s.g), mul(p.b, s.b), static_cast<uint8_t>(std::min(255u, sa))};
}

void RegionRenderer::Refresh() {
    const uint64_t count = paint ? paint->changeCount() : 0;
    const bool sameSource = made_ && lastShape_ == shape.get() && lastPaint_ == paint && lastAlpha_ == alpha;
    if (sameSource && lastPaintCount_ == count) return;
    const int w = shape ? shape->width() : 0, h = shape ? shape->height() : 0;
    // Only the paint changed: recompose the part it touched.
    Area area{0, 0, w, h};
    if (sameSource && paint) {
        const RenderTexture::Area& c = paint->changedArea();
        area = {std::clamp(c.x0, 0, w), std::clamp(c.y0, 0, h), std::clamp(c.x1, 0, w), std::clamp(c.y1, 0, h)};
    }
    // Must follow the read of the changed area above; a full rebuild resets it too, as it covers
    // those writes already.
    if (paint) paint->ResetChangedArea();
    made_ = true;
    lastShape_ = shape.get();
    lastPaint_ = paint;
    lastPaintCount_ = count;
    lastAlpha_ = alpha;
    ++version_;
    composed_.name = name();
    composed_.width = w;
    composed_.height = h;
    composed_.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The shape may be null here, so this return has to come before its pixels are read.
    if (w == 0 || h == 0) return;
    // Grows the box not yet taken to cover the new one: columns 2 to 5 and 8 to 10 become 2 to 10.
    // An empty box is replaced, since merging its zeros would stretch the result to the corner.
    changed_ = changed_.x0 >= changed_.x1
                   ? area
                   : Area{std::min(changed_.x0, area.x0), std::min(changed_.y0, area.y0),
                          std::max(changed_.x1, area.x1), std::max(changed_.y1, area.y1)};
    const std::vector<Color32>& src = shape->GetPixels32();
    const bool samePaint = paint && paint->width() == w && paint->height() == h;
    for (int y = area.y0; y < area.y1; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(w);
        for (int x = area.x0; x < area.x1; ++x) {
            // White leaves the shape's colour unchanged in Combine, which is how a region without
            // paint shows the plain shape.
            Color32 p{255, 255, 255, 255};
            if (samePaint)
                p = paint->pixels()[row + static_cast<size_t>(x)];
            else if (paint)  // another size: nearest pixel
                p = paint->GetPixel32(x * paint->width() / w, y * paint->height() / h);
            composed_.pixels[row + static_cast<size_t>(x)] = Combine(p, src[row + static_cast<size_t>(x)], alpha);
        }
    }
}

RegionRenderer::Area RegionRenderer::TakeChangedArea() {
    Refresh();
    Area a = changed_;
    changed_ = {};
    return a;
}

const Sprite& RegionRenderer::Composed() {
    Refresh();
    return composed_;
}

uint64_t RegionRenderer::composedVersion() {
    Refresh();
    return version_;
}

}  // namespace engine
