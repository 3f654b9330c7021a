#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// At its first frame, shows the sprite named spriteName from an atlas. There is no atlas asset
// here: the atlas is the resource folder its sprites are shared under ("<atlas>/<name>").
class AtlasSpriteSelector : public engine::Component {
public:
    std::string spriteAtlas;
    std::string spriteName;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;

    void Start() override;
};

}  // namespace game
