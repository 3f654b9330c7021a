#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// A picture frame of the house showing one saved drawing of the colouring book
// (Drawings/Image<pictureIndex>.png and Drawings/Image<pictureIndex>_blackLight.png in the persistent
// data folder).
// Stand-in until saved drawings are built: InitPainting keeps a frame whose two files exist (and
// widens the room to reach it) and removes one without them; the pictures are not loaded yet.
class Painting : public engine::Component {
public:
    int pictureIndex = 0;
    int giftIndex = 0;  // not used by the behaviour
    bool willDestroy = false;

    // From the room's start (World::InitializePaintings), for every frame of World.paintings.
    void InitPainting();

    // The two files of a drawing.
    static std::string DayPath(int pictureIndex);
    static std::string BlackLightPath(int pictureIndex);
};

}  // namespace game
