/*
 * Gives a doll its dancing cycle and turns animation requests into picks from its lists.
 * ExtraActionsUpdate runs the cool-down that sets canDance; the DancingState methods start the
 * dance, watch its track entry and either play another or call StopDancing, which arms the
 * cool-down again. PlayAnimation serves these steps and the dragging, and stores the entry
 * nowhere: DancingStateStart and DancingStateUpdate put it in trackableEntry themselves, as the
 * end of a dance is detected through it.
 */
#include "world/doll_behaviour.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/sphere_collider.h"
#include "world/dancing_manager.h"
#include "world/doll_anim_list.h"
#include "world/doll_types.h"
#include "world/furniture/toy_base.h"

namespace game {

namespace {

// The dance settings of the room's DancingManager (all 0 without one).
struct DanceSettings {
    float cooldownTime = 0;
    float waitTime = 0;
    float radius = 0;
    bool present = false;
};

DanceSettings Dance() {
    DanceSettings s;
    if (const DancingManager* m = DancingManager::instance.Get()) {
        s.cooldownTime = m->cooldownTime;
        s.waitTime = m->waitTime;
        s.radius = m->radius;
        s.present = true;
    }
    return s;
}

const char* DragName(Animations a) {
    switch (a) {
        case Animations::Pickup:
            return "Pickup";
        case Animations::DragLeft:
            return "DragLeft";
        default:
            return "DragRight";
    }
}

}  // namespace

void DollBehaviour::Awake() {
    BaseAnimalBehaviour::Awake();
    isDancing = false;
    canDance = false;
    firstTime = true;
    closeDolls.clear();
}

void DollBehaviour::ArmDanceTimer() {
    // A quarter of the cool-down, varied by up to half either way: 20 s gives 5 s, spread from 2.5
    // to 7.5 s. Without a manager it is 0, and ExtraActionsUpdate lets that run out almost at
    // once.
    danceTimer = Dance().cooldownTime * 0.25f * (1 + engine::Random::Range(-0.5f, 0.5f));
}

void DollBehaviour::Start() {
    ArmDanceTimer();
    const DanceSettings dance = Dance();
    if (!dance.present) return;
    // Only the first trigger sphere is resized; solid spheres keep their radius, and without a
    // manager the trigger does too.
    for (engine::SphereCollider* c : gameObject()->GetComponents<engine::SphereCollider>())
        if (c->isTrigger) {
            c->radius = dance.radius;
            break;
        }
}

void DollBehaviour::ForceInit() { BaseAnimalBehaviour::ForceInit(); }

std::string DollBehaviour::ChooseSkin() {
    dollAnimList = dynamic_cast<DollAnimList*>(baseAnimList.Get());
    std::string stem = DollTypesName(animalData ? animalData->type : initAs);
    // Skin names carry no underscores, so a type name such as "A_B" becomes "AB" before the suffix
    // is added.
    stem.erase(std::remove(stem.begin(), stem.end(), '_'), stem.end());
    return stem + SkellyAnimationsController::SKIN_NAME_FRONT;
}

void DollBehaviour::ExtraActionsUpdate() {
    if (danceTimer >= 0 && !canDance) {
        danceTimer -= engine::Time::deltaTime();
        return;
    }
    canDance = true;
    // The wait is loaded only the first time the cool-down runs out after Awake. StopDancing
    // clears canDance but not firstTime, so later rounds do not load it again.
    if (firstTime) {
        firstTime = false;
        waitTimer = Dance().waitTime;
    }
}

void DollBehaviour::DancingStateStart() {
    // A repeated call must not restart the dance or replace the entry being watched.
    if (isDancing) return;
    isDancing = true;
    if (rb) rb->isKinematic = true;
    PlayAnimation(Animations::Neutral, false, Direction::Neutral);
    engine::TrackEntryPtr entry = PlayAnimation(Animations::Dance, false, Direction::Right);
    if (animController) animController->trackableEntry = entry;
}

void DollBehaviour::DancingStateUpdate() {
    if (!animController) return;
    const engine::TrackEntryPtr& entry = animController->trackableEntry;
    if (!entry || !entry->IsComplete()) return;
    if (!BlackLightOn())
        StopDancing();
    else
        animController->trackableEntry = PlayAnimation(Animations::Dance, false, Direction::Neutral);
}

void DollBehaviour::DancingStateEnd() {
    isDancing = false;
    if (rb) rb->isKinematic = false;
}

// Leaves a doll alone that is held, in the air, dropped or bound for furniture. Otherwise it arms
// the next cool-down and picks a new state: at once if the dance entry has finished or there is no
// animation state to wait on, else when an animation next completes.
void DollBehaviour::StopDancing() {
    if (state == AnimalState::Dragging || state == AnimalState::InToy || state == AnimalState::MidAir ||
        interact_type == InteractionTypes::Drop || targetFurniture)
        return;
    if (engine::CircleCollider2D* c = touchableCollider.Get()) c->SetEnabled(true);
    isDancing = false;
    canDance = false;
    ArmDanceTimer();
    closeDolls.clear();
    const engine::TrackEntryPtr entry = animController ? animController->trackableEntry : nullptr;
    if (entry && entry->IsComplete()) {
        SelectRandomState({AnimalState::Walking, AnimalState::Waiting});
        return;
    }
    engine::SkeletonAnimation* skel = skeletonAnimation.Get();
    engine::AnimationState* st = skel ? skel->state() : nullptr;
    if (!st) {
        SelectRandomState({AnimalState::Walking, AnimalState::Waiting});
        return;
    }
    // Id 0 means no listener. Removing an earlier one keeps a second StopDancing from leaving two
    // behind, of which only the latest id would be known.
    if (danceEndListener != 0) st->onComplete.Unsubscribe(danceEndListener);
    engine::Handle<DollBehaviour> self(this);
    danceEndListener = st->onComplete.Subscribe([self, st](engine::TrackEntry&) {
        DollBehaviour* doll = self.Get();
        // Must come before `st` is used: it is a raw pointer taken from this doll's skeleton, and
        // the handle is the only check made on it.
        if (!doll) return;
        st->onComplete.Unsubscribe(doll->danceEndListener);
        doll->danceEndListener = 0;
        // Only a doll still dancing leaves the dance: one picked up meanwhile (or already gone
        // walking) must not be pulled out of the finger's hold.
        if (doll->State() == AnimalState::Dancing)
            doll->SelectRandomState({AnimalState::Walking, AnimalState::Waiting});
    });
}

void DollBehaviour::PlayDraggingAnimations() { PlayAnimation(Animations::Pickup, true, Direction::Right); }

DollAnimList* DollBehaviour::Lists() {
    if (DollAnimList* l = dollAnimList.Get()) return l;
    return dynamic_cast<DollAnimList*>(baseAnimList.Get());
}

// Returns null when nothing is played, so callers must test the entry. That covers missing lists
// or controller, an empty pick, a repeated drag direction, and Neutral or InTheAir.
engine::TrackEntryPtr DollBehaviour::PlayAnimation(Animations anim, bool loop, Direction dir, bool sequence,
                                                   bool isInToy) {
    DollAnimList* lists = Lists();
    SkellyAnimationsController* actions = animController.get();
    if (!lists || !actions) return nullptr;
    std::optional<SkellyAni> chosen;
    switch (anim) {
        case Animations::Idle:
            chosen = lists->bodyIdles.RandomAnim(loop && isInToy);
            break;
        case Animations::Walk:
        case Animations::WalkDirectionalRandom: {
            const int index = actions->playCustomWalkAnim() ? 1 : 0;
            // A custom walk needs a second entry in the list; with just one, index 1 fails this
            // test and nothing is played.
            if (index < lists->bodyWalks.Count()) chosen = lists->bodyWalks.Anim(index);
            break;
        }
        case Animations::Talk:
            chosen = lists->bodyTalks.RandomAnim(false);
            break;
        case Animations::Listening:
            chosen = lists->bodyListen.RandomAnim(false);
            break;
        case Animations::Pickup:
        case Animations::DragLeft:
        case Animations::DragRight: {
            const char* name = DragName(anim);
            // Asking again for the direction already recorded plays nothing, so repeated calls
            // during a drag do not restart the animation.
            if (dragDirection == name) return nullptr;
            dragDirection = name;
            const WeightedAnimList& list = anim == Animations::Pickup     ? lists->bodyPickups
                                           : anim == Animations::DragLeft ? lists->bodyDragLeft
                                                                          : lists->bodyDragRight;
            chosen = list.RandomAnim(false);
            break;
        }
        case Animations::Dance:
            // A newly picked dance is repeated before another is drawn: with repeatCount 2, the
            // next two calls play lastDanceAnim again and the third picks anew. "danceJump03" gets
            // a count of 0 and is not held for repeats.
            if (repeatCount > 0) {
                chosen = lastDanceAnim;
                --repeatCount;
            } else {
                chosen = lists->bodyDances.RandomAnim(false);
                if (chosen) {
                    lastDanceAnim = *chosen;
                    repeatCount = chosen->Name() == "danceJump03" ? 0 : engine::Random::Range(1, 4);
                }
            }
            break;
        case Animations::Neutral:
        case Animations::InTheAir:
            return nullptr;
        default:
            chosen = lists->bodyIdles.RandomAnim(false);
            break;
    }
    if (!chosen) return nullptr;
    // A sequenced animation is added to the play sequence, where `dir` has no part; otherwise it
    // is played directly with the direction.
    engine::TrackEntryPtr entry =
        sequence ? actions->AddToPlaySequence(*chosen, loop, 0) : actions->PlayAnimation(*chosen, loop, dir);
    if (entry) entry->timeScale = 1;
    return entry;
}

void DollBehaviour::SetColorForWaterSlots(engine::Color color) {
    engine::SkeletonAnimation* skel = skeletonAnimation.Get();
    engine::Skeleton* s = skel ? skel->skeleton() : nullptr;
    // An empty slot name means this doll has no water slot to colour.
    if (!s || waterSlotName.empty()) return;
    if (engine::Slot* slot = s->FindSlot(waterSlotName)) slot->color = color;
}

void DollBehaviour::OnTriggerStay(engine::Collider* other) { BaseAnimalBehaviour::OnTriggerStay(other); }

void DollBehaviour::OnTriggerExit(engine::Collider* other) { BaseAnimalBehaviour::OnTriggerExit(other); }

}  // namespace game
