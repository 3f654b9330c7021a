/*
 * Runs one use of a fridge side as a chain of phases driven by skeleton events and frame updates.
 * EndEquip starts the fridge animation and picks a food, the doll's loop event turns fridgeState
 * to WALK, Walk carries the doll to the chair and jumps to the sit-down section, and that
 * section's completion starts the table animation, whose own completion ends the use. trackEntry1
 * holds the doll's current animation so that later phases can jump within it. Each phase cancels
 * its own listeners when it is done, while LostDoll cancels them together if the doll goes midway.
 */
#include "world/furniture/furniture_fridge.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/tweens.h"
#include "foundation/google_analytics.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"
#include "world/sound_controller.h"
#include "world/world.h"

namespace game {

namespace {
// These names serve both as events the handlers react to and as positions to jump to, in the
// fridge animation as well as in the table animation.
constexpr const char* kLoop = "loopEvent";
constexpr const char* kEnd = "endEvent";
// The drop coin of the seat protocol: one coin a second after the drop of a doll that was getting
// back up when it was let go.
constexpr int kDropCoins = 1;
constexpr float kDropCoinDelay = 1;
}  // namespace

bool FurnitureFridge::EquipToy(DollBehaviour* doll, bool addCoin, bool) {
    // Whether the doll was let go is read before it sits (seated, it is no longer getting up).
    const bool dropped = doll && doll->State() == AnimalState::GetBackUp;
    if (!TakeDoll(doll, true)) return false;  // a refusal pays and reports nothing
    if (addCoin) {
        if (dropped) World::AddCoinsLater(kDropCoins, transform()->position(), kDropCoinDelay);
        // The use is counted for a doll that was not dropped too; only addCoin decides.
        Kelvanto::GoogleAnalytics::TrackEvent("Furniture", std::string("Use Count"),
                                              std::string(FurnitureTypeName(FurnitureType::Fridge)));
    }
    return true;
}

void FurnitureFridge::Start() {
    KitchenFurniture::Start();
    // The negated comparison catches NaN along with zero and negative values.
    if (!(totalMovementTime > 0)) {
        engine::Log::Error("Fridge (" + gameObject()->name + "): totalMovementTime " +
                           std::to_string(totalMovementTime) +
                           " is not above 0; the doll is at the chair at once");
        totalMovementTime = 0;
    }
    if (attachmentNames.empty())
        engine::Log::Error("Fridge (" + gameObject()->name +
                           "): no foods in attachmentNames; the doll eats nothing");
}

// Falls back to the seat point when no chair transform is set, so Walk and EquipedUpdate have a
// target in either case.
engine::Vector3 FurnitureFridge::ChairPosition() const {
    const engine::Transform* chair = endTransf.Get();
    return chair ? chair->position() : SnapPosition();
}

void FurnitureFridge::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's values come first.
    isUsed = true;
    // The chair is claimed at the start of the use, not on arrival, so it counts as taken while
    // the doll is still at the fridge or walking.
    OwnChairFlag() = true;
    ToyBase::BeginEquip(obj);
    // A doll that walked in was placed at the seat point after its play began: the walk starts there.
    if (DollBehaviour* doll = Doll(); doll && equipType == EquipType::Auto)
        originPos = doll->transform()->position();
    furniture::SetTag(leftChair.Get(), furniture::kLitTag);
    furniture::SetTag(tableObj.Get(), furniture::kLitTag);
    ReopenHoverGate();
}

void FurnitureFridge::EndEquip() {
    // Not the base step: the hover collider stays on.
    DollBehaviour* doll = Doll();
    SkellyAnimationsController* controller = DollController();
    if (SkellyTrack* track = doll ? doll->MovementTrack() : nullptr) controller->ResetTrack(*track);
    state = ToyState::Equipped;
    // Lets only the first food event of this use fill the doll's food slot.
    isFoodSet = false;
    if (engine::SphereCollider* c = doll ? doll->sphereCollider.Get() : nullptr) c->SetEnabled(false);
    // A time left over from the last use could make the next walk arrive on its first frame.
    currentMovementTime = 0;
    trackEntry1 = controller ? controller->PlayAnimationByName(
                                   controller->playCustomWalkAnim() ? ANIM_CUSTOM_FRIDGE : ANIM_FRIDGE, 0,
                                   false, Direction::Left)
                             : nullptr;
    StartHandlingLoopEvents(DollSkeleton());
    // Replaces the DISABLED that the end of the last use left behind.
    fridgeState = FridgeState::TAKE_FOOD;
    furniture::SetDollSortingOrder(doll, isLeftSide ? -2 : -1);
    if (doll) originPos = doll->transform()->position();
    // The upper bound of Range is exclusive, so four names give an index from 0 to 3. An empty
    // list gives an empty name, which the slot code takes as no food.
    selectedFood = attachmentNames.empty() ? std::string()
                                           : attachmentNames[static_cast<size_t>(engine::Random::Range(
                                                 0, static_cast<int>(attachmentNames.size())))];
    if (engine::AnimationState* fridge = furniture::OwnState(fridgeAnim.Get())) {
        furniture::SetTag(fridgeAnim.Get(), furniture::kLitTag);
        fridge->SetAnimation(0, ANIM_FRIDGE, false);
        // The fridge and the doll are separate skeletons that both answer to the fridgeFood event:
        // this listener changes the fridge's drawing, while HandleAnimationEvents puts the food on
        // the doll.
        fridgeEvents_.OnEvent(fridgeAnim.Get(),
                              [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
                                  HandleFridgeEvents(entry, e);
                              });
    }
    PlayPieceSound(SoundsFX::FridgeDoorOpen, 1);
    engine::Log::Info("Fridge: " + furniture::DollName(doll) + " takes a " + selectedFood +
                      " out of the fridge");
}

void FurnitureFridge::HandleFridgeEvents(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name != EVENT_FRIDGE_FOOD) return;
    PlayPieceSound(SoundsFX::FridgeDoorClose, 1);
    if (engine::SkeletonAnimation* fridge = fridgeAnim.Get();
        fridge && fridge->skeleton() && !selectedFood.empty()) {
        // The slot name has the food capitalised and the attachment name does not: "carrot" gives
        // slot "fridgeCarrot" and attachment "open_fridge_full-carrot".
        std::string slot = selectedFood;
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        slot[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(slot[0])));
        fridge->skeleton()->SetAttachment(SLOT_FRIDGE_NAME + slot, ATTACHMENT_FRIDGE_NAME + selectedFood);
    }
    // One food event is enough for a use; later ones from the fridge are ignored until EndEquip
    // listens again.
    fridgeEvents_.Cancel();
    // The delayed call keeps a handle instead of a pointer, since the skeleton may be gone when
    // the delay has run out.
    const engine::Handle<engine::SkeletonAnimation> fridge = fridgeAnim;
    engine::Tweens::DelayedCall(kFridgeUntagDelay, [fridge] {
        furniture::SetTag(fridge.Get(), furniture::kUntagged);
    }).SetTarget(this);
}

// The attachment is the food's name followed by the bite number, counted from 1: "cookie" with
// bite 2 gives "cookie2". With no food chosen the slot stays as it is.
void FurnitureFridge::SetFoodSlot(const char* slot, int bite) {
    engine::SkeletonAnimation* skeleton = DollSkeleton();
    if (skeleton && skeleton->skeleton() && !selectedFood.empty())
        skeleton->skeleton()->SetAttachment(slot, selectedFood + std::to_string(bite));
}

void FurnitureFridge::ClearSlot(const char* slot) {
    engine::SkeletonAnimation* skeleton = DollSkeleton();
    if (skeleton && skeleton->skeleton()) skeleton->skeleton()->SetAttachment(slot, "");
}

// Handles the doll's events from the fridge up to the sit-down. Walk stops this handling near the
// chair, and the events of the table animation go to HandleTableAnimEvents instead.
void FurnitureFridge::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_FRIDGE_FOOD) {
        if (!isFoodSet) {
            SetFoodSlot(EVENT_FOOD_1, 1);
            isFoodSet = true;
        }
    } else if (e.name == EVENT_FLIP) {
        engine::SkeletonAnimation* skeleton = DollSkeleton();
        SkellyAnimationsController* controller = DollController();
        if (skeleton && skeleton->skeleton() && controller) {
            skeleton->skeleton()->scaleX = 1;
            // skinName() is compared with the character name plus the side, while SetSkin takes
            // the side alone.
            const std::string side = controller->charName + SkellyAnimationsController::SKIN_NAME_RIGHT;
            if (skeleton->skeleton()->skinName() != side) {
                controller->SetSkin(SkellyAnimationsController::SKIN_NAME_RIGHT);
                // The food is set again after a skin change, here and in Walk's delayed call, so
                // that the slot shows it with the new skin.
                SetFoodSlot(EVENT_FOOD_1, 1);
            }
        }
    } else if (e.name == kLoop) {
        // Repeated on every pass of the walk cycle; the first pass is what sets the doll moving.
        fridgeState = FridgeState::WALK;
    } else if (e.name == kEnd && fridgeState == FridgeState::WALK) {
        // Without this jump the animation would run on into the sit-down section while the doll is
        // still far from the chair.
        PlayAnimationFromEventPosition(kLoop, &entry);  // the walk cycle repeats
    }
}

void FurnitureFridge::Update() {
    ToyBase::Update();
    if (fridgeState == FridgeState::WALK && state == ToyState::Equipped) Walk();
}

// Moves the doll in a straight line from originPos by elapsed time. The arrival test looks at the
// previous frame's step, and the sit-down test follows this frame's step. So even one long frame
// that brings the doll all the way to the chair starts the sit-down first and arrives on the next
// call.
void FurnitureFridge::Walk() {
    DollBehaviour* doll = Doll();
    if (!doll) return;
    engine::Transform* t = doll->transform();
    const engine::Vector3 chair = ChairPosition();
    // Distance is measured in x and y only; the chair's z is applied by SetPosition but has no say
    // in arrival.
    auto planar = [&] { return engine::Vector2::Distance(t->position().XY(), chair.XY()); };
    // Arrival by time: the walk's end point is seldom exactly the chair in floats.
    if (currentMovementTime >= totalMovementTime || planar() <= kArrivalDistance) {
        if (SoundController* player = SoundController::instance.Get())
            player->PlaySound(SoundsFX::PutPlateOnTable, 1, true, t->position().x, 0.1f);
        fridgeState = FridgeState::EAT;
        t->SetPosition(chair);
        t->SetLocalScale({1, 1, 1});
        engine::Log::Info("Fridge: " + furniture::DollName(doll) + " carried the " + selectedFood +
                          " to the " + (isLeftSide ? "left" : "right") + " chair");
        return;
    }
    currentMovementTime += engine::Time::deltaTime();
    // Clamping stops the last step from going past the chair: with 5.9 s in total, 2.95 s gives
    // 0.5, and 6 s gives 1 instead of about 1.02.
    const float f =
        totalMovementTime > 0 ? engine::Mathf::Clamp01(currentMovementTime / totalMovementTime) : 1.0f;
    t->SetPosition(originPos + (chair - originPos) * f);
    // The doll keeps moving while it sits down. From 10 units away the sit-down starts at 87% of
    // the way, about 5.1 s into a 5.9 s walk. isHandlingAnimEvents makes this happen once per
    // walk.
    if (planar() < kSitDownDistance && isHandlingAnimEvents) {
        // Must come before the jump: a handler still listening would answer the end event by going
        // back to the walk cycle.
        StopHandlingAnimationEvents();
        PlayAnimationFromEventPosition(kEnd, trackEntry1.get());  // the sit-down section
        if (!isLeftSide) {
            const engine::Handle<DollBehaviour> seated = doll;
            // The turn to the left waits until half a second into the sit-down. By then the seat
            // may hold another doll, so the check compares with Doll() and does not stop at null.
            engine::Tweens::DelayedCall(kLeftSkinDelay, [this, seated] {
                DollBehaviour* d = seated.Get();
                if (!d || d != Doll()) return;  // the doll has gone or left meanwhile
                if (engine::SkeletonAnimation* skeleton = d->skeletonAnimation.Get();
                    skeleton && skeleton->skeleton())
                    skeleton->skeleton()->scaleX = -1;
                if (SkellyAnimationsController* controller = DollController()) controller->SetLeftSkin();
                SetFoodSlot(EVENT_FOOD_1, 1);
            }).SetTarget(this);
        }
        if (engine::Transform* parent = chairParent.Get()) furniture::SetDollParent(doll, parent);
        // Registered once the walk cycle has been left, so the completion it waits for is the end
        // of the sit-down.
        completion_.OnComplete(DollSkeleton(),
                               [this](engine::TrackEntry& done) { AnimationState_Complete(done); });
    }
}

// Pins the doll to the chair in the EAT phase alone, because Walk owns the position before that. A
// doll in a state other than InToy is not pulled back.
void FurnitureFridge::EquipedUpdate() {
    DollBehaviour* doll = Doll();
    if (fridgeState == FridgeState::EAT && isUsed && doll && doll->State() == AnimalState::InToy)
        doll->transform()->SetPosition(ChairPosition());
}

// Passes from the sit-down to the meal. completion_ is cancelled first because the same listener
// is used again below for the end of the table animation.
void FurnitureFridge::AnimationState_Complete(engine::TrackEntry&) {
    completion_.Cancel();
    SkellyAnimationsController* controller = DollController();
    trackEntry1 = controller ? controller->PlayAnimationByName(ANIM_TABLE, 0, false, Facing()) : nullptr;
    SetFoodSlot(EVENT_FOOD_1, 1);
    StartHandlingTableEvents(DollSkeleton());
    PlayAnimationFromEventPosition(EVENT_START2, trackEntry1.get());  // already seated
    completion_.OnComplete(DollSkeleton(),
                           [this](engine::TrackEntry& done) { TableAnimationComplete(done); });
    if (engine::SkeletonAnimation* skeleton = DollSkeleton(); skeleton && skeleton->skeleton())
        skeleton->skeleton()->SetAttachment(kPlateSlot, kPlate);
    FadeOutObject(leftChair.Get(), true, kChairFadeTime);  // the doll's drawing shows the chair now
}

void FurnitureFridge::StartHandlingTableEvents(engine::SkeletonAnimation* skeleton) {
    tableEvents_.OnEvent(skeleton, [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
        HandleTableAnimEvents(entry, e);
    });
    // Gives 0 to 3 repeats, so 1 to 4 portions in all: a draw of 2 plays the eating section three
    // times.
    loopCount = engine::Random::Range(0, 4);
    ForceUpdateEvents(skeleton);
}

// The food constants name both the event and the slot. Each bite fills its own slot and empties
// the one before: a cookie shows "cookie1", "cookie2", "cookie3" and then nothing, while a carrot
// goes on to "carrot4", which stays until the next portion or the reset.
void FurnitureFridge::HandleTableAnimEvents(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_FOOD_1) {
        SetFoodSlot(EVENT_FOOD_1, 1);
    } else if (e.name == EVENT_FOOD_2) {
        SetFoodSlot(EVENT_FOOD_2, 2);
        ClearSlot(EVENT_FOOD_1);
    } else if (e.name == EVENT_FOOD_3) {
        SetFoodSlot(EVENT_FOOD_3, 3);
        ClearSlot(EVENT_FOOD_2);
    } else if (e.name == EVENT_FOOD_4) {
        // Cookies and toast are gone after three bites, cupcakes and carrots after four.
        if (selectedFood == "cupcake" || selectedFood == "carrot") SetFoodSlot(EVENT_FOOD_4, 4);
        ClearSlot(EVENT_FOOD_3);
    } else if (e.name == kEnd && loopCount > 0) {
        // Once this reaches 0 the end event is no longer answered, and the animation runs on to
        // its completion, which ends the use.
        --loopCount;
        for (const char* slot : {EVENT_FOOD_1, EVENT_FOOD_2, EVENT_FOOD_3, EVENT_FOOD_4}) ClearSlot(slot);
        PlayAnimationFromEventPosition(kLoop, trackEntry1.get());  // another portion
    } else if (e.name == EVENT_RESET) {
        // The sprite returns in the same step that empties the chair slots on the doll, so the
        // chair is neither missing nor drawn twice.
        FadeOutObject(leftChair.Get(), false, 0);  // the chair sprite back at once
        for (const char* slot : {EVENT_FOOD_1, EVENT_FOOD_2, EVENT_FOOD_3, EVENT_FOOD_4,
                                 "Kitchen_L_chair_back", "Kitchen_L_chair_front"})
            ClearSlot(slot);
    }
}

void FurnitureFridge::TableAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    tableEvents_.Cancel();
    DollBehaviour* doll = Doll();
    engine::Log::Info("Fridge: " + furniture::DollName(doll) + " ate the " + selectedFood);
    furniture::SetDollSortingOrder(doll, 0);
    // Undoes the move under chairParent made in Walk; otherwise the doll would get up still
    // attached to the chair.
    furniture::SetDollParent(doll, RoomParent());
    trackEntry1.reset();
    ReleaseChair();
    furniture::SetTag(leftChair.Get(), furniture::kUntagged);
    EndRemove();
}

// DISABLED stops both Walk and the pinning to the chair. The sorting order is reset before the
// base step, while Doll() can still be asked for the doll.
void FurnitureFridge::EndRemove() {
    fridgeState = FridgeState::DISABLED;
    furniture::SetDollSortingOrder(Doll(), 0);
    ToyBase::EndRemove();
}

void FurnitureFridge::FadeOutObject(engine::SpriteRenderer* sprite, bool fadeOut, float duration) {
    if (!sprite) return;
    engine::Tweens::Kill(sprite);  // a fade still running would undo this one
    // A fade starts from full or zero alpha, whatever the sprite's alpha is at the moment.
    const float from = fadeOut ? 1.0f : 0.0f;
    const float to = fadeOut ? 0.0f : 1.0f;
    if (!(duration > 0)) {
        sprite->color.a = to;
        return;
    }
    sprite->color.a = from;
    const engine::Handle<engine::SpriteRenderer> h = sprite;
    // The sprite is the tween's target, which is how the Kill above finds this fade on the next
    // call.
    engine::Tweens::Value(from, to, duration, [h](float a) {
        if (engine::SpriteRenderer* s = h.Get()) s->color.a = a;
    }).SetTarget(sprite);
}

bool FurnitureFridge::IsPlayingFridgeAnim(engine::SkeletonAnimation* skeleton) {
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    // A null skeleton, a missing state and an empty track 0 all give false. Both names are tested
    // because EndEquip may play either on the doll.
    const engine::TrackEntryPtr current = st ? st->GetCurrent(0) : nullptr;
    return current &&
           (current->animationName() == ANIM_FRIDGE || current->animationName() == ANIM_CUSTOM_FRIDGE);
}

// Can run in any phase, so it undoes the furniture's side of every one: showing a chair that was
// never faded or clearing a tag twice does no harm. Walk's delayed turn needs no cancelling, as it
// checks the doll itself.
void FurnitureFridge::LostDoll() {
    completion_.Cancel();
    tableEvents_.Cancel();
    fridgeEvents_.Cancel();
    trackEntry1.reset();
    fridgeState = FridgeState::DISABLED;
    FadeOutObject(leftChair.Get(), false, 0);
    furniture::SetTag(leftChair.Get(), furniture::kUntagged);
    furniture::SetTag(fridgeAnim.Get(), furniture::kUntagged);
    ReleaseChair();
}

}  // namespace game
