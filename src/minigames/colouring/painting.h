#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A picture frame of the house showing one saved drawing of the colouring book
// (Drawings/Image<pictureIndex>.png and Drawings/Image<pictureIndex>_blackLight.png in the persistent
// data folder).
// Stand-in until saved drawings are built: InitPainting keeps a frame whose two files exist (and
// widens the room to reach it) and removes one without them; the pictures are not loaded yet.
// SwitchTexture only remembers which picture the frame would show, and the frame's colour is the
// colour of its renderer (`rend`, the frame's own sprite renderer when the scene sets none).
class Painting : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> rend;
    int pictureIndex = 0;
    int giftIndex = 0;  // not used by the behaviour
    bool willDestroy = false;
    bool blackLightShown = false;  // SwitchTexture(true) was the last call

    void Awake() override;

    // From the room's start (World::InitializePaintings), for every frame of World.paintings.
    void InitPainting();
    // The house's black light switches every frame between its black-light and its day picture.
    void SwitchTexture(bool blackLight) { blackLightShown = blackLight; }
    // The picture's tint (its material colour), and whether its renderer was seen by a camera.
    engine::Color color() const;
    void SetColor(engine::Color color);
    bool IsRendererVisible() const;

    // The two files of a drawing.
    static std::string DayPath(int pictureIndex);
    static std::string BlackLightPath(int pictureIndex);
};

}  // namespace game
