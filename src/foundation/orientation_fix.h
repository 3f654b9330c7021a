#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

// Shrinks the two intro logos on a portrait screen. Runs once, when the scene starts (Start).
class OrientationFix : public engine::Component {
public:
    static constexpr float PORTRAIT_SCALE = 0.3f;

    engine::Handle<engine::Transform> zad;
    engine::Handle<engine::Transform> kelv;

    // In portrait, x and y scale of each logo that is set become 0.3 (z kept); otherwise nothing.
    void Start() override;
};

}  // namespace game
