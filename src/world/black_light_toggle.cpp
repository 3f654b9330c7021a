/*
 * Keeps two program-wide lists of handles, one of skeleton animations and one of sprite renderers,
 * and reports whether the black light is on. Objects join a list at most once, and readers get the
 * live list by reference, so later changes show through it. The lists work without a toggle
 * instance; only the on/off query needs one.
 */
#include "world/black_light_toggle.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace game {

engine::Handle<BlackLightToggle> BlackLightToggle::instance;

namespace {
// The comma expression yields true after registering, so the constant exists only to run the call
// during static initialisation.
[[maybe_unused]] const bool kInstanceResetRegistered =
    (engine::ProcessState::RegisterReset([] { BlackLightToggle::instance.Reset(); }), true);

// Built on first call, so static initialisation order cannot expose an unconstructed list.
std::vector<engine::Handle<engine::SkeletonAnimation>>& Registry() {
    static engine::ResettableState<std::vector<engine::Handle<engine::SkeletonAnimation>>> s;
    return s.Get();
}
std::vector<engine::Handle<engine::SpriteRenderer>>& SpriteRegistry() {
    static engine::ResettableState<std::vector<engine::Handle<engine::SpriteRenderer>>> s;
    return s.Get();
}
}  // namespace

void BlackLightToggle::AddSkeletonAnimObject(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    auto& list = Registry();
    bool listed = std::any_of(list.begin(), list.end(), [skeleton](const auto& h) { return h.Get() == skeleton; });
    if (!listed) list.emplace_back(skeleton);
}

void BlackLightToggle::RemoveSkeletonAnimObject(engine::SkeletonAnimation* skeleton) {
    if (!skeleton) return;
    auto& list = Registry();
    // Keeps the order of the rest; invalidates iterators, so don't call it while looping over the
    // list.
    list.erase(std::remove_if(list.begin(), list.end(), [skeleton](const auto& h) { return h.Get() == skeleton; }),
               list.end());
}

const std::vector<engine::Handle<engine::SkeletonAnimation>>& BlackLightToggle::SkeletonAnimObjects() {
    return Registry();
}

void BlackLightToggle::AddSpriteRendererObject(engine::SpriteRenderer* renderer) {
    if (!renderer) return;
    auto& list = SpriteRegistry();
    bool listed = std::any_of(list.begin(), list.end(), [renderer](const auto& h) { return h.Get() == renderer; });
    if (!listed) list.emplace_back(renderer);
}

const std::vector<engine::Handle<engine::SpriteRenderer>>& BlackLightToggle::spriteRenderers() {
    return SpriteRegistry();
}

bool BlackLightToggle::IsOn() {
    // Without an instance the light counts as off.
    const BlackLightToggle* light = instance.Get();
    return light && light->blackLightOn;
}

}  // namespace game
