#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class RenderTexture;
class Texture2D;

// A quad of one world unit each way around its transform (scaled, rotated and placed with it)
// that shows a shape texture combined with a live paint texture, the way a colouring region
// looks: each pixel is Combine(paint, shape, alpha) — the paint's colour seen through the shape's
// colour (white inside, dark outline), its alpha the shape's alpha times the paint's times
// `alpha` (the night layer's see-through). Without paint the shape shows as it is (a saved
// drawing in a frame). Computed on the CPU: no shader.
//
// Composed() holds the combined picture at the shape's size and is rebuilt only when the paint's
// change counter, the shape or the alpha moved since the last call — after a paint change only the
// box the paint's writes touched — so the CPU camera render and the window's streaming upload
// (which re-uploads TakeChangedArea() when composedVersion() moved) pay only for what changed. The
// region is the paint's one reader of its changed area.
class RegionRenderer : public Renderer {
public:
    std::shared_ptr<Texture2D> shape;
    RenderTexture* paint = nullptr;  // the owner keeps it alive (a region keeps its own)
    float alpha = 1;
    Color color = Color::White();  // tint over everything (the house's black-light colours)

    // The quad in world space: `origin` is its bottom-left corner, axes along width and height.
    struct Quad {
        Vector3 origin, axisX, axisY;
    };
    Quad WorldQuad() const;
    Bounds bounds() const override;
    bool HasContent() const override;

    static Color32 Combine(Color32 paint, Color32 shape, float alpha);
    // The combined pixels (bottom row first) as a sprite of the shape's size.
    const Sprite& Composed();
    // Changes whenever Composed() would give other pixels than at the last call.
    uint64_t composedVersion();
    // The part of Composed() rebuilt since the last call (x1, y1 past it; empty when x0 >= x1),
    // for a copy refreshed part by part (the window's texture).
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Area TakeChangedArea();

private:
    void Refresh();
    Sprite composed_;
    uint64_t version_ = 0;
    const Texture2D* lastShape_ = nullptr;
    const RenderTexture* lastPaint_ = nullptr;
    uint64_t lastPaintCount_ = 0;
    float lastAlpha_ = -1;
    bool made_ = false;
    Area changed_;
};

}  // namespace engine
