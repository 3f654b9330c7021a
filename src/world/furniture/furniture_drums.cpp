/*
 * Runs the doll, the kit's skeleton, the drum music and the lights as one performance.
 * BeginToyAnimation starts them; BeginRemove turns off the music and lights at once but lets the
 * doll finish its pass, and only OnAnimationComplete begins the base removal. LostDoll skips that
 * wait and resets the kit directly.
 */
#include "world/furniture/furniture_drums.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/music_controller.h"

namespace game {

// Only the volume changes; the source is neither started nor stopped here.
void FurnitureDrums::SetMusicVolume(float volume) {
    if (MusicController* music = MusicController::instance.Get())
        if (engine::AudioSource* source = music->drumsMusic.Get()) source->volume = volume;
}

// Whatever the caller asks for is replaced by addCoin true and snapToPos false.
bool FurnitureDrums::EquipToy(DollBehaviour* doll, bool, bool) { return ToyBase::EquipToy(doll, true, false); }

void FurnitureDrums::BeginEquip(engine::GameObject* obj) {
    timeInToy = static_cast<float>(engine::Random::Range(7, 15));
    SingleSeatFurniture::BeginEquip(obj);
}

void FurnitureDrums::BeginToyAnimation() {
    SetMusicVolume(kMusicVolume);
    DollBehaviour* doll = Doll();
    SkellyAnimationsController* controller = DollController();
    const DollAnimList* lists = DollLists();
    if (doll && controller && lists) {
        controller->SetSkin(SkellyAnimationsController::SKIN_NAME_RIGHT);
        // The leaving jump waits for this entry (the pass in progress when the stay ends).
        doll->trackEntry = PlayDollAnim(lists->objectDrums, 0, true, Direction::Right);
        controller->HandleLoopEvents();
    }
    if (engine::SkeletonAnimation* kit = skeAnim.Get()) {
        SetTag(kit, kPlayingTag);
        PlayOwn(kit, drumsAnimation, true);
        StartHandlingLoopEvents(kit);
    }
    for (const auto& light : discoLights)
        if (DiscoLightPulsate* l = light.Get()) l->EnablePulsating();
}

void FurnitureDrums::BeginRemove() {
    if (state == ToyState::Removing) return;
    // Both loop handlers stop first, or the loop events could keep sending the pass back before it
    // reaches its end.
    StopHandlingAnimationEvents();
    if (SkellyAnimationsController* controller = DollController()) controller->StopHandlingLoopEvents();
    completion_.OnComplete(DollSkeleton(), [this](engine::TrackEntry& entry) { OnAnimationComplete(entry); });
    SetMusicVolume(0);
    // Queued rather than played, so the kit also finishes its pass before it goes idle.
    if (engine::SkeletonAnimation* kit = skeAnim.Get())
        if (engine::AnimationState* st = kit->state()) st->AddAnimation(0, idleAnimation, false, 0);
    for (const auto& light : discoLights)
        if (DiscoLightPulsate* l = light.Get()) l->DisablePulsating();
}

void FurnitureDrums::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    // Calls the base directly: this class's own BeginRemove would only wait for another pass.
    if (state != ToyState::Removing) ToyBase::BeginRemove();
}

void FurnitureDrums::LostDoll() {
    completion_.Cancel();
    SetMusicVolume(0);
    if (engine::SkeletonAnimation* kit = skeAnim.Get()) {
        PlayOwn(kit, idleAnimation, false);
        SetTag(kit, kUntagged);
    }
    for (const auto& light : discoLights)
        if (DiscoLightPulsate* l = light.Get()) l->DisablePulsating();
}

void FurnitureDrums::EndRemove() {
    completion_.Cancel();
    SingleSeatFurniture::EndRemove();
    // Repeated for a use that ends without passing through BeginRemove.
    SetMusicVolume(0);
    SetTag(skeAnim.Get(), kUntagged);
}

}  // namespace game
