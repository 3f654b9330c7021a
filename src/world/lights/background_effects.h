#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A background that steps through its colours on request (the dance game asks for one step per
// beat through `changeColor`) and flips a rotation direction every two seconds (nothing reads it).
//
// Awake claims `instance`; Start checks the scene data (no colours, or a colour step of no length:
// an error line, and no colour steps). Update: the rotation timer; while `changeColor` is set one
// step of colorDelay seconds towards the next colour runs, after which the request is cleared, so a
// request made again during a step adds nothing. The key T requests a step in developer mode.
class BackgroundEffects : public engine::Component {
public:
    static engine::Handle<BackgroundEffects> instance;
    // Process state (reset with it).
    static bool changeColor;
    static constexpr float rotateDuration = 2.0f;

    std::vector<engine::Color32> colors{{167, 132, 145, 255}, {119, 88, 241, 255}, {205, 14, 142, 255},
                                        {16, 188, 121, 255},  {181, 15, 60, 255},  {91, 85, 160, 255}};
    float colorDelay = 0.9f;
    int colorIndex = 0;
    float t = 0;
    engine::Handle<engine::SpriteRenderer> background;
    bool rotateClockwise = true;
    float rotateTimer = 3;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool colorsUsable_ = true;
};

}  // namespace game
