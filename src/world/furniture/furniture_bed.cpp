/*
 * Runs a timed sleep: the covers fade out once the doll is in place, the sleep loops until the
 * stay is over, and the last pass is played out before the covers return. BeginRemove only arms
 * completion_; OnAnimationComplete then does the actual leaving through EndRemove.
 */
#include "world/furniture/furniture_bed.h"

#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureBed::BeginEquip(engine::GameObject* obj) {
    // Drawn before the base step, so the stay's length is set for whatever that step starts.
    timeInToy = static_cast<float>(engine::Random::Range(7, 15));
    SingleSeatFurniture::BeginEquip(obj);
}

void FurnitureBed::FadeCovers(float from, float to, bool hideAfter) {
    engine::Tweens::Kill(this);  // a fade still running would undo this one when it ends
    for (const auto& handle : bedObjects) {
        engine::SpriteRenderer* sprite = handle.Get();
        if (!sprite) continue;
        if (!hideAfter) sprite->SetEnabled(true);
        engine::Handle<engine::SpriteRenderer> h(sprite);
        // Every cover has its own tween, all with this piece as target, so one Kill stops them
        // together. The handle allows for a cover that goes away in mid-fade.
        engine::Tweens::Value(engine::Color{1, 1, 1, from}, engine::Color{1, 1, 1, to}, kFadeTime,
                              [h](engine::Color c) {
                                  if (engine::SpriteRenderer* s = h.Get()) s->color = c;
                              })
            .SetTarget(this)
            .OnComplete([this, hideAfter] {
                if (!hideAfter) return;
                for (const auto& cover : bedObjects)
                    if (engine::SpriteRenderer* s = cover.Get()) s->SetEnabled(false);
            });
    }
}

void FurnitureBed::EndEquip() {
    SingleSeatFurniture::EndEquip();
    FadeCovers(1, 0, true);
}

void FurnitureBed::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::BedSits, 1, 1.1f);
    PlayPieceSound(SoundsFX::BedBlanket, 1, 2.3f);
    SkellyAnimationsController* controller = DollController();
    const DollAnimList* lists = DollLists();
    if (!controller || !lists) return;
    controller->SetSkin(SkellyAnimationsController::SKIN_NAME_RIGHT);
    PlayDollAnim(lists->objectBed, 0, true, Direction::Right);
    controller->HandleLoopEvents();
}

void FurnitureBed::BeginRemove() {
    // With a stay of 9, a call at 8.5 seconds returns and one at 9 goes on.
    if (equipedTimer < timeInToy || state == ToyState::Removing) return;
    if (SkellyAnimationsController* controller = DollController()) controller->StopHandlingLoopEvents();
    completion_.OnComplete(DollSkeleton(), [this](engine::TrackEntry& entry) { OnAnimationComplete(entry); });
}

void FurnitureBed::OnAnimationComplete(engine::TrackEntry&) {
    // The sleep loops, so the listener is dropped before a further pass can complete and end the
    // use again.
    completion_.Cancel();
    FadeCovers(0, 1, false);
    EndRemove();
}

void FurnitureBed::EndRemove() {
    completion_.Cancel();
    SingleSeatFurniture::EndRemove();
}

}  // namespace game
