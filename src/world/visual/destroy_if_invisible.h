#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// Destroys its object when its renderer stops being seen by every camera (the engine's
// visibility pass sends OnBecameInvisible).
class DestroyIfInvisible : public engine::Component {
public:
    void OnBecameInvisible() override { engine::Object::Destroy(gameObject()); }
};

}  // namespace game
