/*
 * Plays one side of a two-player table; each side is its own object and reaches its partner
 * through otherSide. A doll that sits down first idles in WaitForSecondPlayer and gets up when the
 * time runs out. The second to sit starts the game for both, and its PlayingCoroutine alone draws
 * the length and the winner. The normal ending goes through GetUpAnim and
 * AnimationState_CompleteIdle, which frees the side; LostDoll handles a doll that is gone before
 * that.
 */
#include "world/furniture/furniture_foosball_table.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"
#include "world/sound_controller.h"
#include "world/visual/hover_feedback.h"
#include "world/visual/scale_by_z.h"

namespace game {

namespace {
// The loop is stopped by its sound, not by side, so a call from one side silences it for both.
void StopPlayingSound() {
    if (SoundController* player = SoundController::instance.Get())
        player->StopLoopSound(SoundsFX::FoosballPlaying);
}
}  // namespace

void FurnitureFoosballTable::PlayOnDoll(const char* animation, bool loop, Direction dir) {
    if (SkellyAnimationsController* controller = DollController())
        controller->PlayAnimationByName(animation, 0, loop, dir);
}

void FurnitureFoosballTable::SetDollScaleByZ(bool enabled) {
    DollBehaviour* doll = Doll();
    ScaleByZ* scale = doll ? doll->gameObject()->GetComponentInChildren<ScaleByZ>(true) : nullptr;
    if (!scale) return;
    scale->SetEnabled(enabled);
    // The last depth scale would otherwise stay on the doll once the component is off.
    if (!enabled) scale->transform()->SetLocalScale({1, 1, 1});
}

void FurnitureFoosballTable::BeginEquip(engine::GameObject* obj) {
    isUsed = true;  // a doll that walks in starts its play inside the base step
    ToyBase::BeginEquip(obj);
    if (engine::SphereCollider* c = customCollider.Get()) c->SetEnabled(true);
    if (DollBehaviour* doll = Doll()) {
        if (engine::SphereCollider* c = doll->sphereCollider.Get()) c->SetEnabled(false);
        if (engine::Rigidbody* body = doll->rb.Get()) body->isKinematic = false;
    }
    SetDollScaleByZ(false);
    if (SharesHoverWithOther() && !OtherUsed()) SetCanHover(true);
}

void FurnitureFoosballTable::EndEquip() {
    ToyBase::EndEquip();
    HideFoosballTable(true);
    // When the partner is already there, this start is replaced at once by the playing loop below;
    // otherwise the idle is queued behind it.
    PlayOnDoll(Own(ANIM_START_1, ANIM_START_2), false, Direction::Right);
    if (!isLeftSide)
        if (SkellyAnimationsController* controller = DollController()) {
            controller->SetLeftSkin();
            controller->forceLeftSide = true;
        }
    if (FurnitureFoosballTable* other = OtherUsed() ? otherSide.Get() : nullptr) {
        PlayOnDoll(Own(ANIM_PLAYING_1, ANIM_PLAYING_2), true, Direction::Neutral);
        other->PlayOnDoll(other->Own(ANIM_PLAYING_1, ANIM_PLAYING_2), true, Direction::Neutral);
        other->StopAllRoutines();  // its wait for a partner is over
        // Only this side runs the game; a routine on the other side as well would draw a second
        // winner.
        StartRoutine(PlayingCoroutine());
    } else {
        if (SkellyAnimationsController* controller = DollController())
            controller->AddToPlaySequenceByName(Own(ANIM_IDLE_1, ANIM_IDLE_2), 0, true, 0);
        StartRoutine(WaitForSecondPlayer());
        if (engine::Transform* scale = PieceScaleTransform()) furniture::SetDollParent(Doll(), scale);
    }
    // The first player may have started this loop already, so it is stopped before it starts anew.
    StopPlayingSound();
    if (SoundController* player = SoundController::instance.Get())
        player->PlayLoopSound(SoundsFX::FoosballPlaying, true, transform()->position().x, 1);
    if (SharesHoverWithOther() && !OtherUsed()) SetHoverCollider(true);
}

void FurnitureFoosballTable::HideFoosballTable(bool hide) {
    engine::SpriteRenderer* table = foosballTableRend.Get();
    if (!table) return;
    // The tween's target is the renderer, so this also stops a fade the other side began on the
    // same one.
    engine::Tweens::Kill(table);  // a fade still running would undo this one
    if (!hide) table->SetEnabled(true);
    const engine::Handle<engine::SpriteRenderer> h = table;
    // From where the alpha stands: a second player's fade does not flash the table back in.
    engine::Tweens::Value(table->color.a, hide ? 0.0f : 1.0f, kFadeTime,
                          [h](float a) {
                              if (engine::SpriteRenderer* s = h.Get()) s->color.a = a;
                          })
        .SetTarget(table)
        .OnComplete([h, hide] {
            if (engine::SpriteRenderer* s = h.Get(); s && hide) s->SetEnabled(false);
        });
}

engine::Routine FurnitureFoosballTable::WaitForSecondPlayer() {
    float budget = kWaitForPartner;
    while (budget > 0) {
        // The check comes before each frame's wait, and a partner ends the routine without getting
        // up: that side's EndEquip takes over from here.
        if (OtherUsed()) co_return;
        co_await engine::NextFrame{};
        budget -= engine::Time::deltaTime();
    }
    GetUpAnim();
}

engine::Routine FurnitureFoosballTable::PlayingCoroutine() {
    // The + 1 makes kMaxGameSeconds itself a possible length, since the upper bound is excluded.
    co_await engine::WaitForSeconds{
        static_cast<float>(engine::Random::Range(kMinGameSeconds, kMaxGameSeconds + 1))};
    // Seen from this side; the other gets the opposite result. If the partner has gone, no result
    // is played and this doll gets up when its current animation completes.
    const bool won = engine::Random::Range(0, 2) == 1;
    FurnitureFoosballTable* other = otherSide.Get();
    if (other && other->Doll()) {
        PlayOnDoll(won ? Own(ANIM_WIN_1, ANIM_WIN_2) : Own(ANIM_LOSE_1, ANIM_LOSE_2), false,
                   Direction::Neutral);
        other->PlayOnDoll(won ? other->Own(ANIM_LOSE_1, ANIM_LOSE_2) : other->Own(ANIM_WIN_1, ANIM_WIN_2),
                          false, Direction::Neutral);
        PlayPieceSound(SoundsFX::FoosballGoal, 1);
    }
    StopPlayingSound();
    if (Doll())
        completion_.OnComplete(DollSkeleton(),
                               [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
}

void FurnitureFoosballTable::AnimationState_Complete(engine::TrackEntry&) {
    if (Doll()) {
        completion_.Cancel();
        GetUpAnim();
    }
    // The other side registers no completion for its result animation, so this one sends both
    // dolls off.
    if (FurnitureFoosballTable* other = otherSide.Get(); other && other->Doll()) other->GetUpAnim();
}

void FurnitureFoosballTable::GetUpAnim() {
    if (engine::SpriteRenderer* table = foosballTableRend.Get()) {
        engine::Tweens::Kill(table);
        table->color.a = 1;
        table->SetEnabled(true);
    }
    PlayOnDoll(Own(ANIM_GET_UP_1, ANIM_GET_UP_2), false, Direction::Right);
    // From here completion_ belongs to the get-up animation and leads to
    // AnimationState_CompleteIdle instead of back to the game's end.
    completion_.OnComplete(DollSkeleton(),
                           [this](engine::TrackEntry& done) { AnimationState_CompleteIdle(done); });
    StopPlayingSound();
    if (SkellyAnimationsController* controller = DollController()) controller->forceLeftSide = false;
}

void FurnitureFoosballTable::AnimationState_CompleteIdle(engine::TrackEntry&) {
    completion_.Cancel();
    DollBehaviour* doll = Doll();
    furniture::SetDollParent(doll, RoomParent());
    if (isLeftSide && doll) doll->customDestination = customDestination;
    EndRemove();
    // Cleared last, so this side counts as taken until the doll's removal is done.
    isUsed = false;
}

void FurnitureFoosballTable::EndRemove() {
    if (engine::SphereCollider* c = customCollider.Get()) c->SetEnabled(false);
    // Runs before the base step because it finds the doll through Doll().
    SetDollScaleByZ(true);
    ToyBase::EndRemove();
    StopPlayingSound();
}

void FurnitureFoosballTable::LostDoll() {
    StopAllRoutines();
    completion_.Cancel();
    if (engine::SphereCollider* c = customCollider.Get()) c->SetEnabled(false);
    isUsed = false;
    // Table and sound serve both sides, so they are reset only when the other side is not in use.
    if (!OtherUsed()) {
        StopPlayingSound();
        if (engine::SpriteRenderer* table = foosballTableRend.Get()) {
            engine::Tweens::Kill(table);
            table->color.a = 1;
            table->SetEnabled(true);
        }
    }
}

}  // namespace game
