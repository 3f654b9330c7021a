/*
 * Switches a skeleton between two looping animations on click and tells listeners which way it
 * went. Start resolves the skeleton and plays the default; each click then flips `active`.
 */
#include "world/skelly_animation_toggle.h"

namespace game {

void SkellyAnimationToggle::Start() {
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    // Without an initialized skeleton the cached pointers stay unset and nothing is played.
    if (!renderer || !renderer->Initialize()) return;
    skeleton = renderer->skeleton();
    skeletonData = renderer->skeletonData();
    Play(defaultAnimation);
}

void SkellyAnimationToggle::Play(const std::string& animation) {
    engine::SkeletonAnimation* renderer = skeletonAnimation.Get();
    if (engine::AnimationState* state = renderer ? renderer->state() : nullptr)
        state->SetAnimation(0, animation, true);
}

void SkellyAnimationToggle::OnPointerClick(engine::PointerEventData&) {
    if (active) {
        Play(defaultAnimation);
        // The flag changes before the event is raised, so a listener that reads it sees the new
        // state.
        active = false;
        onDisable.Invoke();
    } else {
        Play(activeAnimation);
        active = true;
        onEnable.Invoke();
    }
}

// Returns to the default state without raising onDisable, unlike a click.
void SkellyAnimationToggle::PlayDefaultAnim() {
    active = false;
    Play(defaultAnimation);
}

}  // namespace game
