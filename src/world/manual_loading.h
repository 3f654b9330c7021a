#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace game {

// Loads a sprite from the resources by `path` only when it is needed: when enabled (loadOnEnable),
// or else the first time the object becomes visible, after which the component removes itself.
// The sprite goes into the sprite renderer when it has none, else into the image.
class ManualLoading : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::Image> image;
    std::string path;
    bool loadOnEnable = true;
    bool disableOnHide = false;
    bool initDisabled = false;
    std::shared_ptr<engine::Sprite> defaultSprite;

    void OnEnable() override;
    void OnBecameVisible() override;

private:
    void Load();
};

}  // namespace game
