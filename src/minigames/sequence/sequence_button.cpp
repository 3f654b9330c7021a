/*
 * Keeps a button under its doll and sets its pulse and visibility each frame from the state and
 * pressed index of the current SequenceController.
 */
#include "minigames/sequence/sequence_button.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/sequence/sequence_controller.h"

namespace game {

void SequenceButton::Update() {
    if (isAnimal) return;
    if (engine::Transform* doll = animal.Get()) transform()->SetPosition({doll->position().x, -1.5f, 0});
    const SequenceController* controller = SequenceController::instance.Get();
    const bool visible = controller && controller->state == SequenceState::WaitingForInput &&
                         (!animal || animal->gameObject()->activeInHierarchy());
    // sin(pi * t) swings the scale between 0.8 and 1.2: 1.2 at 0.5 seconds, 0.8 at 1.5.
    const float scale = 1 + 0.2f * std::sin(3.14159265f * engine::Time::time());
    transform()->SetLocalScale({scale, scale, 1});
    if (engine::SpriteRenderer* r = rend.Get()) r->SetEnabled(visible);
    // visible is true only when controller is not null, so it must be tested first.
    if (engine::SpriteRenderer* r = pressedRend.Get()) r->SetEnabled(visible && controller->pressedIndex == index);
}

}  // namespace game
