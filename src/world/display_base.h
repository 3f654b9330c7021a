#pragma once

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// An empty base of display components that scenes look up by type.
class DisplayBase : public engine::Component {};

// The pictures of a matching hint (scene data; no behaviour).
class MatchingHintObject : public DisplayBase {
public:
    engine::Handle<engine::SpriteRenderer> animal1;
    engine::Handle<engine::SpriteRenderer> animal2;
    engine::Handle<engine::SpriteRenderer> result;
};

}  // namespace game
