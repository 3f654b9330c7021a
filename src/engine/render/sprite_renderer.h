#pragma once

#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at its transform: the sprite's pivot sits on the position, its size is the
// sprite's pixel size / pixels per unit times the transform's scale, rotated with the transform.
// The colour tints it (multiplied, alpha included).
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // The window backend applies it with the masks' rectangles (see SpriteMask); the CPU render of
    // Camera::Render draws every sprite unmasked.
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The corners of the drawn sprite in world space: `origin` is the sprite's bottom-left
    // corner, `axisX` / `axisY` run along its width and height (before flipping).
    struct Quad {
        Vector3 origin, axisX, axisY;
    };
    Quad WorldQuad() const;

    Bounds bounds() const override;  // the axis-aligned box around WorldQuad(), zero depth
    bool HasContent() const override { return sprite != nullptr; }
};

}  // namespace engine
