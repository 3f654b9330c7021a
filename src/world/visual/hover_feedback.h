#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class CustomHoverCheck;
class ScaleByZ;

// Furniture hover: while a doll is dragged over this object's 2D collider, the piece grows by up
// to scaleStrength (10 %) of its depth scale and shrinks back once the drag moves away or ends.
// `canHover` also gates whether the piece takes a doll (ToyBase), and a custom check may decide it
// while something is dragged over the piece.
//
// Hooks: Awake sets canHover and remembers the depth scale's multiplier; Start checks the scene
// data (a missing scaleByZ: a warning and no growth); Update tests the drag and eases the scale.
class HoverFeedback : public engine::Component {
public:
    static constexpr float kProbeSize = 0.5f;  // the box around the dragged object's position

    bool canHover = true;
    engine::Handle<ScaleByZ> scaleByZ;
    float scaleStrength = 0.1f;
    engine::Handle<CustomHoverCheck> customHoverCheckObj;
    float startZScale = 1;
    float animationTime = 0;
    float smoothScale = 0;
    float scaleVelocity = 0;
    bool hovering = false;

    // The custom check's answer; false without one.
    bool CanHoverCustom();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game
