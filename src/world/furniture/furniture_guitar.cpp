/*
 * Swaps the standing guitar for the doll's looping animation and turns the guitar music up
 * meanwhile. When the stay is over, BeginRemove lets the current pass finish, and its completion
 * calls EndRemove, which puts sprite, collider and volume back. LostDoll restores the same three
 * without waiting.
 */
#include "world/furniture/furniture_guitar.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/music_controller.h"

namespace game {

// Only the volume changes; the source is neither started nor stopped here, so 0 serves as silence.
void FurnitureGuitar::SetMusicVolume(float volume) {
    if (MusicController* music = MusicController::instance.Get())
        if (engine::AudioSource* source = music->guitarMusic.Get()) source->volume = volume;
}

void FurnitureGuitar::BeginEquip(engine::GameObject* obj) {
    // Drawn before the base step, so this use's length is already set if play starts inside it.
    timeInToy = static_cast<float>(engine::Random::Range(7, 15));
    SingleSeatFurniture::BeginEquip(obj);
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->SetEnabled(false);
    if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(true);
}

void FurnitureGuitar::BeginToyAnimation() {
    SetMusicVolume(kMusicVolume);
    SkellyAnimationsController* controller = DollController();
    const DollAnimList* lists = DollLists();
    if (!controller || !lists) return;
    controller->SetSkin(SkellyAnimationsController::SKIN_NAME_RIGHT);
    PlayDollAnim(lists->objectGuitar, 0, true, Direction::Right);
    controller->HandleLoopEvents();
}

void FurnitureGuitar::BeginRemove() {
    // A repeated call is ignored, so the wait for the end of the pass is set up once.
    if (state == ToyState::Removing) return;
    if (SkellyAnimationsController* controller = DollController()) controller->StopHandlingLoopEvents();
    completion_.OnComplete(DollSkeleton(), [this](engine::TrackEntry& entry) { OnAnimationComplete(entry); });
    state = ToyState::Removing;
}

void FurnitureGuitar::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    EndRemove();
}

void FurnitureGuitar::EndRemove() {
    completion_.Cancel();
    if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(false);
    SetMusicVolume(0);
    SingleSeatFurniture::EndRemove();
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->SetEnabled(true);
}

void FurnitureGuitar::LostDoll() {
    completion_.Cancel();
    SetMusicVolume(0);
    if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(false);
    if (engine::SpriteRenderer* s = spriteRenderer.Get()) s->SetEnabled(true);
}

void FurnitureGuitar::Update() {
    // With no doll left the base update runs even in Removing, since no completion can be expected
    // then.
    if (state == ToyState::Removing && animal) return;
    ToyBase::Update();
}

}  // namespace game
