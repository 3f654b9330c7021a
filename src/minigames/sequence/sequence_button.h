#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// The button under a doll of the memory game (its 2D collider takes the taps): it stays under its
// doll, shows only while the game waits for input, pulses with a 2-second period and shows its
// pressed look for the doll tapped last. On a doll itself (`isAnimal`) it does nothing.
// Update: the position, look and pulse. Main thread only.
class SequenceButton : public engine::Component {
public:
    engine::Handle<engine::Transform> animal;
    int index = 0;
    engine::Handle<engine::SpriteRenderer> rend;
    engine::Handle<engine::SpriteRenderer> pressedRend;
    bool isAnimal = false;

    void Update() override;
};

}  // namespace game
