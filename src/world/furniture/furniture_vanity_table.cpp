/*
 * Runs a doll's make-up session as random jumps between marked sections of one non-looping
 * animation. Equipping draws the number of jumps, and skeleton events then lead to
 * PlayRandomAnimation, which moves the track and counts down. Once the count is spent, endEvent
 * swaps the event handling for a completion handler, and that ends the use. The doll's sorting
 * order and the tags of the lit objects are restored on the way out.
 */
#include "world/furniture/furniture_vanity_table.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/sorting_group.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"

namespace game {

void FurnitureVanityTable::BeginEquip(engine::GameObject* obj) {
    // Gives 4 to 8. The counters are set before the base call, which may already start the
    // animation and its events.
    loopCount = engine::Random::Range(4, 9);
    sectionJumps = 0;
    SingleSeatFurniture::BeginEquip(obj);
    for (const auto& h : vanityObjects) SetTag(h.Get(), kLitTag);
}

void FurnitureVanityTable::SetDollSortingOrder(int order) {
    if (DollBehaviour* doll = Doll())
        if (engine::SortingGroup* g = doll->sortingGroup.Get()) g->sortingOrder = order;
}

void FurnitureVanityTable::EndEquip() {
    SingleSeatFurniture::EndEquip();
    SetDollSortingOrder(-1);  // drawn behind the table
}

void FurnitureVanityTable::BeginToyAnimation() {
    PlayPieceSound(SoundsFX::BedSits, 1, 0.3f);
    if (SkellyAnimationsController* controller = DollController())
        controller->SetSkin(SkellyAnimationsController::SKIN_NAME_RIGHT);
    if (const DollAnimList* lists = DollLists())
        trackEntryVanity = PlayDollAnim(lists->vanityTable, 0, false, Direction::Left);
    StartHandlingLoopEvents(DollSkeleton());
    if (engine::GameObject* box = makeUpContainer.Get()) box->SetActive(false);
}

void FurnitureVanityTable::HandleAnimationEvents(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_LOOP || e.name == EVENT_START3) {
        PlayRandomAnimation(false);
    } else if (e.name == EVENT_END) {
        // The animation does not loop, so with jumps left this one is forced past the time guard;
        // a skipped jump here would let the track run out early.
        if (loopCount >= 1) {
            PlayRandomAnimation(true);
            return;
        }
        if (engine::GameObject* box = makeUpContainer.Get()) box->SetActive(true);
        StopHandlingAnimationEvents();
        completion_.OnComplete(DollSkeleton(), [this](engine::TrackEntry& done) { OnAnimationComplete(done); });
    } else if (e.name == EVENT_POWDER || e.name == EVENT_SELFIE) {
        if (engine::Time::realtimeSinceStartup() - lastEventTime < kEventGuard) return;
        PlayPieceSound(e.name == EVENT_POWDER ? SoundsFX::MakeupPowder : SoundsFX::MakeupSelfie, 1, 0, false);
    }
}

void FurnitureVanityTable::PlayRandomAnimation(bool force) {
    const float now = engine::Time::realtimeSinceStartup();
    // A jump lands on an event that calls this method again; without the guard that echo would use
    // up another jump.
    if (now - lastEventTime < kEventGuard && !force) return;
    // Stored before the jump, because posing the skeleton may report the landing event at once.
    lastEventTime = now;
    if (loopCount >= 1) {
        if (engine::SkeletonAnimation* skeleton = DollSkeleton())
            if (engine::Skeleton* s = skeleton->skeleton())
                for (const char* slot : kMakeUpSlots) s->SetAttachment(slot, slot);
        if (engine::GameObject* box = makeUpContainer.Get()) box->SetActive(false);
        // Two draws of 0 or 1 give loopEvent half of the jumps, and startEvent2 and startEvent3 a
        // quarter each.
        const char* to = EVENT_START3;
        if (engine::Random::Range(0, 2) == 1)
            to = EVENT_LOOP;
        else if (engine::Random::Range(0, 2) == 1)
            to = EVENT_START2;
        PlayAnimationFromEventPosition(to, trackEntryVanity.get());
        ++sectionJumps;
    }
    // Counts down even without a jump: at 0 the track simply plays on towards endEvent.
    --loopCount;
}

void FurnitureVanityTable::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    EndRemove();
}

void FurnitureVanityTable::EndRemove() {
    completion_.Cancel();
    StopHandlingAnimationEvents();
    // Must come before the base EndRemove, which clears the doll handle this call needs.
    SetDollSortingOrder(0);
    for (const auto& h : vanityObjects) SetTag(h.Get(), kUntagged);
    SingleSeatFurniture::EndRemove();
}

}  // namespace game
