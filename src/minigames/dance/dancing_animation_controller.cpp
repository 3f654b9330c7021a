/*
 * Plays the moves, the confused animation and the default animation of one dancer on track 0, and
 * changes its skin. `isDefaultAnim` links the calls: it tells ChangeAnimation whether to replace
 * what is playing at once or to queue behind it. In freestyle a correct move of the player also
 * schedules the request for the next random move, which keeps the sequence going.
 */
#include "minigames/dance/dancing_animation_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_animation.h"
#include "minigames/dance/action_click_handler.h"
#include "minigames/dance/pattern_controller.h"

namespace game {

namespace {
engine::AnimationState* StateOf(engine::SkeletonAnimation* skelly) {
    // Initialize comes before any use of the state, and callers get null both for a missing
    // skeleton and for a failed start.
    if (!skelly || !skelly->Initialize()) return nullptr;
    return skelly->state();
}
}  // namespace

// Even with no delay this runs as a routine, so a ChangeAnimation or PlayConfusedAnimation call
// can still cancel it while it waits.
void DancingAnimationController::Start() { StartRoutine(PlayDefaultAnimation(0)); }

engine::Routine DancingAnimationController::PlayDefaultAnimation(float delay) {
    co_await engine::WaitForSeconds{delay};
    isDefaultAnim = true;
    if (engine::AnimationState* state = StateOf(skelAnim.Get())) {
        // The -1 is no move's index, so the mix time depends only on what is playing now.
        engine::TrackEntryPtr entry = state->AddAnimation(0, defaultAnimation, true, 0);
        if (entry) entry->mixDuration = MixDurationByIndex(-1);
    }
}

std::string DancingAnimationController::PlayingName() const {
    engine::SkeletonAnimation* skelly = skelAnim.Get();
    engine::AnimationState* state = StateOf(skelly);
    if (!state) return {};
    engine::TrackEntryPtr current = state->GetCurrent(0);
    return current ? current->animationName() : std::string();
}

std::string DancingAnimationController::MoveName(int index) const {
    // An index out of range gives an empty name, which ChangeAnimation takes as nothing to play.
    if (index < 0 || index >= static_cast<int>(actionAnimations.size())) return {};
    return actionAnimations[static_cast<size_t>(index)].animation;
}

float DancingAnimationController::MixDurationByIndex(int id) const {
    // Moves 1 and 4 are never blended, neither when they begin nor, by the check below, when they
    // are left.
    if (id == 1 || id == 4) return 0;
    const std::string playing = PlayingName();
    // The empty check matters: with a short move list MoveName(1) is empty too and would match a
    // track with nothing on it.
    if (!playing.empty() && (playing == MoveName(1) || playing == MoveName(4))) return 0;
    return mixDuration;
}

void DancingAnimationController::ChangeAnimation(int index, bool, bool isCorrect) {
    StopAllRoutines();
    const std::string name = MoveName(index);
    engine::AnimationState* state = StateOf(skelAnim.Get());
    if (state && !name.empty()) {
        // From the default animation the move starts at once; from another move it is queued, so
        // that one is not cut off.
        if (isDefaultAnim) {
            state->SetAnimation(0, name, true);
        } else {
            engine::TrackEntryPtr entry = state->AddAnimation(0, name, true, 0);
            if (entry) entry->mixDuration = MixDurationByIndex(index);
        }
    }
    const bool freestyle = PatternController::patternType == PatternType::REST_MODE ||
                           PatternController::patternType == PatternType::REST_MODE_END;
    if (isPlayer && freestyle && isCorrect) {
        // The next move is requested after the clip's length but at most 1.5 s: a 0.9 s clip waits
        // 0.9 s, while a 3 s clip or an unknown one waits 1.5 s.
        float length = 1.5f;
        if (engine::SkeletonAnimation* skelly = skelAnim.Get())
            if (skelly->skeletonData())
                if (const engine::SkeletonClip* clip = skelly->skeletonData()->FindAnimation(name))
                    length = std::min(clip->duration, 1.5f);
        Invoke(
            [] {
                if (ActionClickHandler* handler = ActionClickHandler::instance.Get()) handler->ChooseRandomDanceMove();
            },
            length);
    }
    // After the player's wrong move the next one may cut in at once. For other dancers this is
    // false, so their moves queue.
    isDefaultAnim = isPlayer && !isCorrect;
}

void DancingAnimationController::PlayConfusedAnimation(float) {
    StopAllRoutines();
    engine::AnimationState* state = StateOf(skelAnim.Get());
    if (!state) return;
    const float mix = MixDurationByIndex(-1);
    if (PatternController::patternType == PatternType::PATTERNS_MODE) {
        // A further mistake while the confused animation plays queues nothing more, or the repeats
        // would pile up.
        if (PlayingName() == confusedAnimation) return;
        if (auto e = state->AddAnimation(0, confusedAnimation, false, 0)) e->mixDuration = mix;
    } else {
        if (auto e = state->AddAnimation(0, confusedAnimation, true, 0)) e->mixDuration = mix;
    }
    if (auto e = state->AddAnimation(0, defaultAnimation, false, 0)) e->mixDuration = mix;
    isDefaultAnim = true;
}

void DancingAnimationController::PlayDefaultAnimation() {
    if (engine::AnimationState* state = StateOf(skelAnim.Get()))
        if (auto e = state->AddAnimation(0, defaultAnimation, true, 0)) e->mixDuration = MixDurationByIndex(-1);
    isDefaultAnim = true;
}

void DancingAnimationController::SetSkin(const std::string& skin) {
    engine::SkeletonAnimation* skelly = skelAnim.Get();
    engine::Skeleton* skeleton = skelly && skelly->Initialize() ? skelly->skeleton() : nullptr;
    const std::string current = skeleton && skeleton->skin() ? skeleton->skin()->name() : std::string();
    // A different skin is applied and the scale left alone. With the same or an empty name, or no
    // skeleton, the code below only turns the dancer.
    if (skeleton && !skin.empty() && skin != current) {
        if (skeleton->SetSkin(skin)) {
            // The slots go back to the setup pose so they show the new skin's attachments;
            // applying the state then restores the animated pose.
            skeleton->SetSlotsToSetupPose();
            if (engine::AnimationState* state = skelly->state()) state->Apply(*skeleton);
        }
        return;
    }
    engine::Vector3 scale = transform()->localScale();
    // Each repeated call with the side skin mirrors the dancer, x going from 1 to -1 and back; the
    // front skin resets it.
    if (skin == sideSkin && !sideSkin.empty())
        transform()->SetLocalScale({-scale.x, 1, 1});
    else if (skin == frontSkin)
        transform()->SetLocalScale({1, 1, 1});
}

void DancingAnimationController::ReplaceSkin(const std::string& skin) {
    // Stored so that a later SetSkin with this name is recognised as the front skin and resets the
    // scale.
    frontSkin = skin;
    SetSkin(skin);
}

}  // namespace game
