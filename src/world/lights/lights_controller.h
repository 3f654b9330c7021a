#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A group of lights that fades in and out together (the dance game's rest mode): TurnOnLights
// activates the object and fades every light from transparent to white over 0.5 s; TurnOffLights
// fades them out and deactivates the object at the end. A new call takes over from a fade still
// running (a late fade-out never hides lights that were just turned on). The fades are tweens of
// this component.
class LightsController : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    std::vector<engine::Handle<engine::SpriteRenderer>> lights;

    void TurnOnLights();
    void TurnOffLights();

private:
    void SetAlpha(float alpha);
};

}  // namespace game
