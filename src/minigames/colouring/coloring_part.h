#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/region_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace game {

// One region of a colouring picture: its shape texture (white inside, a dark outline, clear
// outside), the quad that shows it (`rend`, a child scaled to the texture's size in world units at
// 100 pixels a unit) and its own paint texture `rt`. Painting never touches the pixels directly:
// the draw camera renders stamps into `rt` (ColoringController::SetupCamera).
//
// Setup (called by the picture builder once the fields are set, before the first frame so a press
// in the frame the picture opens already finds the paint texture) makes `rt` at the shape's size
// and clears it: white, or the controller's night colour for a region of the black-light layer,
// which is also shown at the controller's night alpha. A region without a shape takes a white one
// of its `size` (at least one pixel), never a full-screen one.
class ColoringPart : public engine::Component {
public:
    std::shared_ptr<engine::Texture2D> texture;
    engine::Handle<engine::RegionRenderer> rend;
    std::unique_ptr<engine::RenderTexture> rt;
    int sizeX = 0, sizeY = 0;  // the region's pixel size
    bool isNightLayer = false;

    void Setup();
    // Clears the paint to `color` (white paper, or the night colour).
    void ClearPaint(engine::Color color);
    void Update() override;
};

}  // namespace game
