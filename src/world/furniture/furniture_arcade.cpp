/*
 * Runs a stay at the machine as a chain of doll animations driven by their events. The outcome is
 * drawn in BeginEquip, before the first game starts. Each end-of-game event starts another game
 * or, once loopCounter is 0, leads to the result: a win waits for the animation to complete, a
 * loss ends at the next event. Both ways meet in EndRemove, which resets machine, sound and
 * listeners before the base step.
 */
#include "world/furniture/furniture_arcade.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

void FurnitureArcade::BeginEquip(engine::GameObject* obj) {
    SingleSeatFurniture::BeginEquip(obj);
    loopCounter = kExtraGames;
    // The upper bound is excluded, so this draws 0 or 1: an even chance.
    win = engine::Random::Range(0, 2) == 1;
    SetTag(arcadeSkeAnim.Get(), kLitTag);
}

// Index 0 pairs the doll's list entry 0 with the machine's "objectArcade1". Without the lists the
// machine still plays and the result is null.
engine::TrackEntryPtr FurnitureArcade::PlayGame(int i) {
    const DollAnimList* lists = DollLists();
    engine::TrackEntryPtr entry = lists ? PlayDollAnim(lists->arcade, i, false, Direction::Right) : nullptr;
    PlayOwn(arcadeSkeAnim.Get(), kMachineAnimation + std::to_string(i + 1), false);
    return entry;
}

void FurnitureArcade::BeginToyAnimation() {
    PlayGame(engine::Random::Range(0, 2));
    StartHandlingLoopEvents(DollSkeleton());
    if (SoundController* player = SoundController::instance.Get())
        player->PlayLoopSound(SoundsFX::ArcadePlaying, true, transform()->position().x, kSoundVolume);
}

void FurnitureArcade::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    SoundController* player = SoundController::instance.Get();
    if (e.name == EVENT_END_LOSE) {
        // Counts the games still to start: the opening game runs at 10, the first end event starts
        // the second and leaves 9, and the one that finds 1 starts the eleventh and leaves 0.
        if (loopCounter > 0) {
            int i = engine::Random::Range(0, 2);
            if (loopCounter == 1) i = 0;  // the last game is always the first animation
            engine::TrackEntryPtr next = PlayGame(i);
            ForceUpdateEvents(DollSkeleton());
            PlayAnimationFromEventPosition(EVENT_LOOP, next.get());
            --loopCounter;
            return;
        }
        if (player) player->StopLoopSound(SoundsFX::ArcadePlaying);
        // A loss does not jump: the entry plays on from here to EVENT_END_WIN, which is then the
        // exit.
        if (win) {
            PlayAnimationFromEventPosition(EVENT_END_WIN, &entry);
            PlayPieceSound(SoundsFX::ArcadeWin, kSoundVolume);
            PlayPieceSound(SoundsFX::DollArcadeWin, 1);
            World::AddCoinsLater(1, transform()->position(), kCoinDelay);
            completion_.OnComplete(DollSkeleton(),
                                   [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
        } else {
            PlayPieceSound(SoundsFX::ArcadeLose, kSoundVolume);
            PlayPieceSound(SoundsFX::DollArcadeLose, 1);
        }
    } else if (e.name == EVENT_END_WIN && !win) {
        EndRemove();  // the doll leaves where the winning section would begin
    }
}

void FurnitureArcade::AnimationState_Complete(engine::TrackEntry&) { EndRemove(); }

// No doll is left to finish the animation, so the pending completion is dropped and only the
// machine is reset.
void FurnitureArcade::LostDoll() {
    if (SoundController* player = SoundController::instance.Get()) player->StopLoopSound(SoundsFX::ArcadePlaying);
    completion_.Cancel();
    PlayOwn(arcadeSkeAnim.Get(), kMachineIdle, true);
    SetTag(arcadeSkeAnim.Get(), kUntagged);
}

void FurnitureArcade::EndRemove() {
    if (SoundController* player = SoundController::instance.Get()) player->StopLoopSound(SoundsFX::ArcadePlaying);
    completion_.Cancel();
    StopHandlingAnimationEvents();
    PlayOwn(arcadeSkeAnim.Get(), kMachineIdle, true);
    if (const DollAnimList* lists = DollLists()) PlayDollAnim(lists->bodyIdles, 0, true, Direction::Right);
    SetTag(arcadeSkeAnim.Get(), kUntagged);
    SingleSeatFurniture::EndRemove();
}

}  // namespace game
