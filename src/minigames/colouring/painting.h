#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/region_renderer.h"
#include "engine/render/texture2d.h"

namespace game {

// The drawing slots the colouring book saves under (one per picture); the house has a frame each.
constexpr int kColoringSaveSlots = 6;

// A picture frame of the house showing one saved drawing of the colouring book
// (Drawings/Image<pictureIndex>.png and Drawings/Image<pictureIndex>_blackLight.png in the persistent
// data folder). InitPainting loads both when the room is built; a frame whose two files are not
// both there and readable PNGs removes itself (and does not widen the room). The picture is `rend`,
// a unit quad scaled to the image's size at 100 pixels a unit; SwitchTexture shows the black-light
// image under the house's black light and the daylight one otherwise.
class Painting : public engine::Component {
public:
    engine::Handle<engine::RegionRenderer> rend;
    int pictureIndex = 0;
    int giftIndex = 0;  // not used by the behaviour
    bool willDestroy = false;
    std::shared_ptr<engine::Texture2D> blackLightTexture, defaultTexture;
    bool blackLightShown = false;

    void Awake() override;
    // From the room's start (World::InitializePaintings), for every frame of World.paintings.
    void InitPainting();
    void SwitchTexture(bool blackLight);
    // The picture's tint, and whether its renderer was seen by a camera.
    engine::Color color() const;
    void SetColor(engine::Color color);
    bool IsRendererVisible() const;

    static std::string DayPath(int pictureIndex);
    static std::string BlackLightPath(int pictureIndex);
};

}  // namespace game
