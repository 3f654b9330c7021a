/*
 * Dresses a ball made of two skeletons and runs its opening in two stages. PlayOpenAnimation hides
 * the doll, starts the grow and rise tweens and plays the open clip on both parts; the end of the
 * bottom part's clip leads to OnOpenComplete, which changes clips and the top's skin, and
 * ShowDollSoon then brings the doll back. The stages share doll and unwrappedSkin, so
 * PlayOpenAnimation has to set both before the second stage reads them.
 */
#include "progression/zuzu_ball_anim_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/tweens.h"
#include "world/black_light_toggle.h"
#include "world/camera_movement.h"

namespace game {

const std::array<const char*, 8> ZuzuBallAnimController::wrappedSkins = {
    SKIN_BLUE_DOTS,    SKIN_GREEN_DOTS,    SKIN_PINK_DOTS,    SKIN_YELLOW_DOTS,
    SKIN_BLUE_STRIPES, SKIN_GREEN_STRIPES, SKIN_PINK_STRIPES, SKIN_YELLOW_STRIPES};
const std::array<const char*, 4> ZuzuBallAnimController::unwrappedSkins = {
    SKIN_BLUE_UNWRAPPED, SKIN_GOLD_UNWRAPPED, SKIN_PINK1_UNWRAPPED, SKIN_PINK2_UNWRAPPED};
const std::array<const char*, 3> ZuzuBallAnimController::zipperSlots = {"L_side_zipper", "R_side_zipper",
                                                                        "zipperTop"};

namespace {
constexpr float kOpenSeconds = 0.3f;
constexpr float kOpenScale = 2;
constexpr float kOpenRise = 0.85f;
constexpr float kDollShowDelay = 0.1f;

// Initialize comes before the read, so a component that has not woken yet can still hand out its
// skeleton. Null passes through, which leaves callers one result to test.
engine::Skeleton* SkeletonOf(engine::SkeletonAnimation* animation) {
    if (!animation) return nullptr;
    animation->Initialize();
    return animation->skeleton();
}

// Plays the clip once on track 0. A null result means there is nothing to wait for, so test it
// before subscribing to onComplete.
engine::TrackEntryPtr PlayOnce(engine::SkeletonAnimation* animation, const std::string& name) {
    if (!SkeletonOf(animation) || !animation->state()) return nullptr;
    return animation->state()->SetAnimation(0, name, false);
}

void DrawOn(engine::SkeletonAnimation* animation, int order) {
    if (!animation) return;
    animation->sortingLayerName = "UI";
    animation->sortingOrder = order;
}
}  // namespace

void ZuzuBallAnimController::SetSkin(engine::SkeletonAnimation* animation, const std::string& skin) {
    engine::Skeleton* skeleton = SkeletonOf(animation);
    // Leaving early for a skin already worn also skips the slot reset, so attachments changed by
    // hand survive a repeated call.
    if (!skeleton || skin.empty() || skeleton->skinName() == skin) return;
    skeleton->SetSkin(skin);
    skeleton->SetSlotsToSetupPose();
    if (engine::AnimationState* state = animation->state()) state->Apply(*skeleton);
}

void ZuzuBallAnimController::SetBallSkin(const AnimalData* data) {
    if (!data) return;
    const int n = static_cast<int>(wrappedSkins.size());
    // The second step brings negative ids into range: -3 % 8 is -3, plus 8 is 5, the green
    // stripes. An id of 10 gives 2, the pink dots.
    const int index = ((data->id % n) + n) % n;
    SetSkin(skeletonAnimation.Get(), wrappedSkins[static_cast<size_t>(index)]);
    BlackLightToggle::AddSkeletonAnimObject(skeletonAnimation.Get());
}

void ZuzuBallAnimController::PlayOpenAnimation(engine::Transform* dollTransform) {
    engine::SkeletonAnimation* top = skeletonAnimation.Get();
    engine::SkeletonAnimation* bottom = bottomAnim.Get();
    BlackLightToggle::RemoveSkeletonAnimObject(top);
    BlackLightToggle::RemoveSkeletonAnimObject(bottom);
    engine::Transform* t = transform();
    engine::Tweens::Scale(t, kOpenScale, kOpenSeconds);
    engine::Tweens::MoveY(t, t->position().y + kOpenRise, kOpenSeconds);
    DrawOn(top, 6);
    DrawOn(bottom, 5);

    doll = dollTransform;
    if (dollTransform) dollTransform->gameObject()->SetActive(false);
    // Chosen once and stored, so that the top puts on the same skin in OnOpenComplete as the
    // bottom does now. The index must stay within 0 to 3, which relies on Range leaving out its
    // upper bound.
    unwrappedSkin = unwrappedSkins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unwrappedSkins.size())))];
    SetSkin(bottom, unwrappedSkin);

    trackEntry = PlayOnce(top, openAnimation);
    engine::TrackEntryPtr bottomEntry = PlayOnce(bottom, openAnimation);
    if (!bottomEntry) {
        // Without the bottom part's animation nothing would ever show the doll.
        engine::Log::Error("ZuzuBallAnimController: the bottom part cannot play \"" + openAnimation + "\"");
        ShowDollSoon();
        return;
    }
    engine::Handle<ZuzuBallAnimController> self(this);
    bottomEntry->onComplete.Subscribe([self](engine::TrackEntry&) {
        if (ZuzuBallAnimController* c = self.Get()) c->OnOpenComplete();
    });
}

void ZuzuBallAnimController::OnOpenComplete() {
    engine::SkeletonAnimation* top = skeletonAnimation.Get();
    engine::Handle<ZuzuBallAnimController> self(this);
    if (engine::TrackEntryPtr entry = PlayOnce(bottomAnim.Get(), openBottomAnimation)) {
        entry->onComplete.Subscribe([self](engine::TrackEntry&) {
            if (ZuzuBallAnimController* c = self.Get()) c->gameObject()->SetActive(false);
        });
    }
    SetSkin(top, unwrappedSkin);
    if (top) top->transform()->SetLocalScale({1, 1, 1});
    trackEntry = PlayOnce(top, openTopAnimation);
    // This has to follow SetSkin, whose return to the setup pose would bring the zippers back.
    if (engine::Skeleton* skeleton = SkeletonOf(top))
        for (const char* slot : zipperSlots) skeleton->SetAttachment(slot, "");
    ShowDollSoon();
}

void ZuzuBallAnimController::ShowDollSoon() {
    engine::Handle<engine::Transform> dollHandle = doll;
    // The handle is a copy, so a later change of doll does not alter which one this call shows.
    // The confetti plays even when there is no doll.
    engine::Tweens::DelayedCall(kDollShowDelay, [dollHandle] {
        if (engine::Transform* d = dollHandle.Get()) d->gameObject()->SetActive(true);
        CameraMovement::PlayConfettiFX();
    }).SetTarget(this);
}

}  // namespace game
