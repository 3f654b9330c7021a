/*
 * Blends a sprite's colour through a list, one step per request, beside an independent timer that
 * flips a flag. The static changeColor carries the request: Update blends while it is set, then
 * advances colorIndex and clears it. Start decides whether the list and delay can be used.
 */
#include "world/lights/background_effects.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "world/developer_keys.h"

namespace game {

engine::Handle<BackgroundEffects> BackgroundEffects::instance;
bool BackgroundEffects::changeColor = false;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                     BackgroundEffects::instance.Reset();
                                                     BackgroundEffects::changeColor = false;
                                                 }),
                                                 true);
}  // namespace

void BackgroundEffects::Awake() { instance = this; }

void BackgroundEffects::Start() {
    colorsUsable_ = !colors.empty() && colorDelay > 0;
    if (!colorsUsable_)
        engine::Log::Error("BackgroundEffects: no colours or no colour delay on " + gameObject()->name +
                           ", the background keeps its colour");
}

void BackgroundEffects::OnDestroy() {
    // A newer object may have claimed instance since, and its claim must survive this one's end.
    if (instance.Get() == this) instance.Reset();
}

void BackgroundEffects::Update() {
    const float dt = engine::Time::deltaTime();
    rotateTimer -= dt;
    if (rotateTimer < 0) {
        rotateTimer = rotateDuration;
        rotateClockwise = !rotateClockwise;
    }
    if (DeveloperKeys::On() && engine::Input::GetKeyDown(engine::KeyCode::T)) changeColor = true;
    // The list is public and may be emptied after Start; the index arithmetic below needs at least
    // one colour.
    if (!changeColor || !colorsUsable_ || colors.empty()) return;

    if (colorIndex < 0 || colorIndex >= static_cast<int>(colors.size())) colorIndex = 0;
    // Blending starts from the sprite's present colour, so the change slows as it nears the
    // target: with dt 0.09 and colorDelay 0.9, each frame covers a tenth of what remains, about
    // 65% after ten frames.
    if (engine::SpriteRenderer* sprite = background.Get())
        sprite->color = engine::Color::Lerp(sprite->color, colors[static_cast<size_t>(colorIndex)], dt / colorDelay);
    t += dt;
    if (t >= colorDelay) {
        colorIndex = (colorIndex + 1) % static_cast<int>(colors.size());
        t = 0;
        changeColor = false;
    }
}

}  // namespace game
