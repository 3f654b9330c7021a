#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"

namespace engine {
class Graphic;
class Image;
}  // namespace engine

namespace JaxWoodSquares {

// The lights around the quiz board: at each answer they run round, then flash in the right or
// wrong look, then settle. The sequence is a routine of this component. Main thread only.
class JaxWoodSquaresPanelLights : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> lights;
    std::shared_ptr<engine::Sprite> correctSprite;
    std::shared_ptr<engine::Sprite> wrongSprite;
    std::shared_ptr<engine::Sprite> defaultSprite;

    void PlayWaitAnimation(bool correct);

private:
    engine::Routine Wait(bool correct);
    void ShowAll(bool shown);
};

// One stage light fading in and out (its colour's alpha is the light's level). It comes on when it
// starts. The fades are tweens of this component. Main thread only.
class JaxWoodSquaresLightsFade : public engine::Component {
public:
    static constexpr float kFade = 0.3f;

    engine::Handle<engine::Graphic> spriteRenderer;  // the light's picture
    engine::Color color = engine::Color::White();

    void TurnOn();
    void TurnOff();

    void Start() override;

private:
    void Fade(float from, float to);
};

}  // namespace JaxWoodSquares
