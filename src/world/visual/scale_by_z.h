#pragma once

#include "engine/core/component.h"

namespace game {

// Scales its object by depth, so that things further back (larger z) look smaller: local scale =
// scaleMultiplier x (1 - z / 30) on every axis (1 at depth 0, 1.1 at -3, 0.9 at 3). Hover feedback
// grows furniture through scaleMultiplier.
//
// Hooks: Awake and Update scale; Start gives an object with incrementOffset its own tiny depth
// offset along its forward axis (a stable draw order between equal depths). The shared counter
// `offs` goes back to 0 when the house starts and with the process state.
class ScaleByZ : public engine::Component {
public:
    static int offs;

    float scaleMultiplier = 1;
    bool incrementOffset = false;

    // The factor at world depth z.
    static float ScaleAtZ(float z);
    void Scale();

    void Awake() override { Scale(); }
    void Start() override;
    void Update() override { Scale(); }
};

}  // namespace game
