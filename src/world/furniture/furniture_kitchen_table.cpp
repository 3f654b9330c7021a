/*
 * Seats a doll at its chair and plays one animation whose middle section repeats: the end event
 * jumps back to the loop event while loopCount lasts, then the animation runs out and
 * OnAnimationComplete undoes the seating. BeginEquip sets the values of the use and raises the
 * bubble, and EndEquip starts the animation. A doll on the other chair adds chat emojis, which
 * lengthen the stay. The two static flags are shared with the other kitchen pieces and can be
 * rebuilt from their isUsed values.
 */
#include "world/furniture/furniture_kitchen_table.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/furniture/furniture_chat.h"

namespace game {

bool FurnitureKitchenTable::LEFT_CHAIR_IS_USED = false;
bool FurnitureKitchenTable::RIGHT_CHAIR_IS_USED = false;

namespace {
// The comma expression lets the registration run as the initialiser of a namespace-scope constant;
// the value itself is not needed.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    FurnitureKitchenTable::LEFT_CHAIR_IS_USED = false;
                                                    FurnitureKitchenTable::RIGHT_CHAIR_IS_USED = false;
                                                }),
                                                true);

constexpr const char* kLoop = "loopEvent";
constexpr const char* kEnd = "endEvent";
}  // namespace

void FurnitureKitchenTable::RefreshChairFlags() {
    // Starting from false drops a flag left behind by a piece that no longer exists.
    bool left = false;
    bool right = false;
    for (const KitchenFurniture* piece : engine::GameObject::FindObjectsOfType<KitchenFurniture>(true)) {
        if (!piece->isUsed) continue;
        (piece->isLeftSide ? left : right) = true;
    }
    LEFT_CHAIR_IS_USED = left;
    RIGHT_CHAIR_IS_USED = right;
}

void FurnitureKitchenTable::Start() {
    KitchenFurniture::Start();
    RefreshChairFlags();
}

void FurnitureKitchenTable::SetDollSortingOrder() {
    furniture::SetDollSortingOrder(Doll(), isLeftSide ? -2 : -1);
}

void FurnitureKitchenTable::BeginEquip(engine::GameObject* obj) {
    // A doll that walks in starts its play inside the base step: this use's values come first.
    isUsed = true;
    OwnChairFlag() = true;
    loopCount = engine::Random::Range(2, 6);
    dialogEmojis = furniture::ChooseDialogEmojis(Doll(), "KitchenTable");
    showEmoji = true;
    ToyBase::BeginEquip(obj);
    DollBehaviour* doll = Doll();
    if (engine::SphereCollider* c = doll ? doll->sphereCollider.Get() : nullptr) c->SetEnabled(false);
    if (MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr) {
        engine::Transform* t = bubble->transform();
        // Saved for OnAnimationComplete, which puts the bubble back only if bubbleMoved_ says that
        // a position was stored.
        mindBubbleLocalPosition = t->localPosition();
        engine::Vector3 above = mindBubbleLocalPosition;
        above.y = kBubbleHeight;  // above the table
        t->SetLocalPosition(above);
        bubbleMoved_ = true;
    }
    SetDollSortingOrder();
    furniture::SetTag(tableObj.Get(), furniture::kLitTag);
    ReopenHoverGate();
}

void FurnitureKitchenTable::EndEquip() {
    // Not the base step: the hover collider stays on.
    DollBehaviour* doll = Doll();
    if (SkellyTrack* track = doll ? doll->MovementTrack() : nullptr) doll->animController->ResetTrack(*track);
    state = ToyState::Equipped;
    BeginToyAnimation();
    if (engine::Transform* scale = PieceScaleTransform()) furniture::SetDollParent(Doll(), scale);
    SetDollSortingOrder();
    // With the other seat in use as well both chairs are taken, so hovering is not switched on.
    if (!OtherUsed()) SetHoverCollider(true);
}

void FurnitureKitchenTable::BeginToyAnimation() {
    if (DollBehaviour* doll = Doll()) {
        doll->transform()->SetPosition(SnapPosition());
        doll->transform()->SetLocalScale({1, 1, 1});
    }
    PlayPieceSound(SoundsFX::BedSits, 1, 0.3f);
    if (const DollAnimList* lists = DollLists())
        trackEntry1 = PlayDollAnim(lists->kitchenTable, 0, false, Facing());
    StartHandlingLoopEvents(DollSkeleton());
    // Bound to this one entry, which plays without looping and so completes once the jumps back
    // have stopped.
    completion_.OnEntryComplete(trackEntry1, [this](engine::TrackEntry& done) { OnAnimationComplete(done); });
}

void FurnitureKitchenTable::EquipedUpdate() {
    DollBehaviour* doll = Doll();
    if (doll && doll->State() == AnimalState::InToy) doll->transform()->SetPosition(SnapPosition());
}

void FurnitureKitchenTable::HandleAnimationEvents(engine::TrackEntry&, const engine::SkeletonEvent& e) {
    if (e.name == EVENT_START_END) {
        PlayAnimationFromEventPosition(kLoop, trackEntry1.get());
    } else if (e.name == kEnd && loopCount > 0) {
        if (OtherUsed()) {
            ShowEmoji(Doll());
            // Cancels the decrement below. With loopCount at 3, a pass that leaves showEmoji false
            // goes to 4 and back to 3, while one that leaves it true ends at 2.
            if (!showEmoji) ++loopCount;  // a loop with an emoji does not count
        }
        PlayAnimationFromEventPosition(kLoop, trackEntry1.get());
        --loopCount;
    }
}

void FurnitureKitchenTable::ShowEmoji(DollBehaviour* doll) {
    furniture::AlternateChatEmoji(doll, dialogEmojis, showEmoji);
}

void FurnitureKitchenTable::OnAnimationComplete(engine::TrackEntry&) {
    completion_.Cancel();
    StopHandlingAnimationEvents();
    DollBehaviour* doll = Doll();
    // The doll was put under the piece's scale transform in EndEquip and has to return to the room
    // before it gets up.
    furniture::SetDollParent(doll, RoomParent());
    if (MindBubble* bubble = doll ? doll->mindBubble.Get() : nullptr; bubble && bubbleMoved_)
        bubble->transform()->SetLocalPosition(mindBubbleLocalPosition);
    bubbleMoved_ = false;
    furniture::SetDollSortingOrder(doll, 0);
    trackEntry1.reset();
    ReleaseChair();
    EndRemove();
}

void FurnitureKitchenTable::LostDoll() {
    completion_.Cancel();
    trackEntry1.reset();
    // The mark is dropped without touching the bubble, so the saved position cannot be applied to
    // a later doll's bubble.
    bubbleMoved_ = false;
    ReleaseChair();
}

}  // namespace game
