#pragma once

#include <memory>

#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite drawn into its rectangle (a plain rectangle of its colour without a sprite).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    // Filled images show fillAmount of the picture: Horizontal / Vertical from the fill origin
    // (0 = left / bottom, 1 = right / top), Radial* as a pie sweep from the origin corner or edge.
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // The sprite keeps its aspect inside the rectangle (letterboxed) when drawn.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);  // clamped to 0..1

    // The sprite's pixel size (0 × 0 without a sprite): the layout's preferred size.
    float preferredWidth() const;
    float preferredHeight() const;
    // The rectangle's size becomes the sprite's pixel size.
    void SetNativeSize() override;
    // Where the sprite is drawn inside the rectangle, in local space: the whole rectangle, or with
    // preserveAspect the largest centred part with the sprite's aspect.
    Rect DrawRect() const;

private:
    float fillAmount_ = 1;
};

// A texture drawn into its rectangle, uvRect selecting the part of the texture (0..1).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize() override;
};

}  // namespace engine
