/*
 * Runs a doll's use of a piece of furniture as a state machine that Update steps once a frame:
 * Empty, Equipping, Equipped, Removing, Removed and back to Empty. EquipToy checks and claims the
 * doll, and BeginEquip either seats it at once or lets a jump carry it to the seat. EquipedUpdate
 * holds it there until its time is up, and BeginRemove starts the jump to beginPos, whose landing
 * calls EndRemove to hand the doll back to walking. The event helpers at the end let derived
 * pieces repeat sections of the doll's animation by moving its track time.
 */
#include "world/furniture/toy_base.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "foundation/google_analytics.h"
#include "world/cool_down_timer.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/sound_controller.h"
#include "world/visual/hover_feedback.h"
#include "world/world.h"

namespace game {

namespace {
// Indexed by the FurnitureType value, so the order must follow the enum. A name left out would
// leave a null pointer at the end, which the callers would turn into a std::string.
constexpr const char* kNames[kFurnitureTypeCount] = {
    "Sofa",  "Drums", "Guitar", "FoosballTable", "Bed",   "Fridge",     "KitchenTable",
    "LoungeChairs", "VanityTable", "Pool", "Slide", "Closet", "SwingChair", "Arcade"};
}  // namespace

const char* FurnitureTypeName(FurnitureType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kFurnitureTypeCount ? kNames[i] : "";
}

// ---------------------------------------------------------------- parts of the seated doll

DollBehaviour* ToyBase::Doll() const { return animal.Get(); }

engine::SkeletonAnimation* ToyBase::DollSkeleton() const {
    const DollBehaviour* doll = animal.Get();
    return doll ? doll->skeletonAnimation.Get() : nullptr;
}

SkellyAnimationsController* ToyBase::DollController() const {
    const DollBehaviour* doll = animal.Get();
    return doll ? doll->animController.get() : nullptr;
}

DollAnimList* ToyBase::DollLists() const {
    const DollBehaviour* doll = animal.Get();
    return doll ? doll->dollAnimList.Get() : nullptr;
}

engine::TrackEntryPtr ToyBase::PlayDollAnim(const WeightedAnimList& list, int index, bool loop, Direction dir) {
    SkellyAnimationsController* controller = DollController();
    if (!controller) return nullptr;
    // An index the list cannot serve gives no animation and a null entry, so callers must be ready
    // for null even with a doll seated.
    const std::optional<SkellyAni> anim = list.SpecificAnim(index);
    return anim ? controller->PlayAnimation(*anim, loop, dir) : nullptr;
}

void ToyBase::SetHoverCollider(bool enabled) {
    HoverFeedback* hover = hoverFeedback.Get();
    if (!hover) return;
    if (engine::Collider2D* c = hover->GetComponent<engine::Collider2D>()) c->SetEnabled(enabled);
}

void ToyBase::SetCanHover(bool value) {
    if (HoverFeedback* hover = hoverFeedback.Get()) hover->canHover = value;
}

void ToyBase::PlayPieceSound(SoundsFX sound, float volume, float delay, bool positional) {
    if (SoundController* player = SoundController::instance.Get())
        player->PlaySound(sound, volume, positional, transform()->position().x, delay);
}

engine::Vector3 ToyBase::SnapPosition() const {
    const engine::Transform* seat = toySnapPosition.Get();
    return seat ? seat->position() : transform()->position();
}

// Called every frame by the base EquipedUpdate, so whatever else moves or turns the doll is
// overridden while it sits. Without a snap transform the piece's own position and no rotation are
// used.
void ToyBase::PinDoll() {
    DollBehaviour* doll = animal.Get();
    if (!doll) return;
    const engine::Transform* seat = toySnapPosition.Get();
    doll->transform()->SetPosition(SnapPosition());
    doll->transform()->SetRotation(seat ? seat->rotation() : engine::Quaternion::Identity());
}

// ---------------------------------------------------------------- the protocol

bool ToyBase::EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos) {
    // All refusals come before the first side effect, so a rejected doll gets no coin, no claim
    // and no change of position.
    if (state != ToyState::Empty || !doll) return false;
    if (!doll->CanInteract() || !doll->CanUseObject(gameObject())) return false;
    if (const HoverFeedback* hover = hoverFeedback.Get(); hover && !hover->canHover) return false;

    if (addCoin) {
        World::AddCoinForToyInteraction(doll, transform()->position());
        Kelvanto::GoogleAnalytics::TrackEvent("Furniture", std::string("Use Count"),
                                              std::string(FurnitureTypeName(furnitureType)));
    }
    animal = doll;
    if (snapToPos) doll->transform()->SetPosition(SnapPosition());
    // Read before UseToy, which may change the doll's state. A doll in GetBackUp takes the jump to
    // the seat; in other states it is seated at once.
    equipType = doll->State() == AnimalState::GetBackUp ? EquipType::Force : EquipType::Auto;
    doll->UseToy(this);
    BeginEquip(doll->gameObject());
    return true;
}

void ToyBase::BeginEquip(engine::GameObject* obj) {
    animalObject = obj;
    DollBehaviour* doll = animal.Get();
    if (!doll || !obj) return;
    doll->transform()->SetRotation(engine::Quaternion::Identity());
    // Kinematic, so that physics does not pull on a doll whose position is now set by code;
    // EndRemove undoes this.
    if (engine::Rigidbody* body = doll->rb.Get()) body->isKinematic = true;
    doll->DisableRagdoll();
    doll->activeToy = this;

    // The doll lands back on the floor near where it came from.
    const engine::Vector3 p = doll->transform()->position();
    // Depth is clamped first and y then derived from it, so the landing point lies on the floor.
    // If the bounds were 1 and 4, a doll at depth 6 would leave to depth 4.
    const float z = engine::Mathf::Clamp(p.z, kMinLeaveDepth, endUnequipPosZ);
    beginPos = {p.x, World::GetYFromZ(z), z};

    if (SkellyTrack* track = doll->MovementTrack()) track->setTimeScale(1);

    // The forced path only starts the air animation and leaves the jump to Update. The other path
    // runs EndEquip, with its overrides, inside this call, so derived pieces must have their
    // counters ready before calling the base.
    if (equipType == EquipType::Force) {
        doll->trackEntry = doll->PlayAnimation(Animations::InTheAir, false, Direction::Neutral);
        doll->jumpState = JumpState::InAir;
        state = ToyState::Equipping;
    } else {
        EndEquip();
        // The handle is read again because an EndEquip override has just run and may have let the
        // doll go.
        if (DollBehaviour* seated = animal.Get()) seated->transform()->SetPosition(SnapPosition());
    }
    SetCanHover(false);  // no second doll
}

void ToyBase::EndEquip() {
    SetHoverCollider(false);  // no drop target and no hover while in use
    DollBehaviour* doll = animal.Get();
    if (SkellyTrack* track = doll ? doll->MovementTrack() : nullptr) doll->animController->ResetTrack(*track);
    state = ToyState::Equipped;
}

void ToyBase::EquipedUpdate() {
    PinDoll();
    equipedTimer += engine::Time::deltaTime();
    // With timeInToy at 5, the first frame that brings the sum to 5 or more starts the leave. The
    // timer is zeroed so that the next doll gets its full time.
    if (equipedTimer >= timeInToy) {
        BeginRemove();
        equipedTimer = 0;
    }
}

// Only resets the track and changes the state; the jump itself is made by Update in the following
// frames. beginPos must hold the landing point by then.
void ToyBase::BeginRemove() {
    DollBehaviour* doll = animal.Get();
    if (SkellyTrack* track = doll ? doll->MovementTrack() : nullptr) doll->animController->ResetTrack(*track);
    state = ToyState::Removing;
}

// Gives the doll back to the world: collider, gravity, scale and walking state are restored, and
// the handles are cleared last because the steps above reach the doll through them. Overrides that
// need the doll must do their work before calling this.
void ToyBase::EndRemove() {
    if (DollBehaviour* doll = animal.Get(); doll && customDest) {
        const engine::Vector3 dest = customDest->position();
        doll->customDestination = {dest.x, dest.y};
    }
    SetHoverCollider(true);
    state = ToyState::Removed;

    engine::GameObject* go = animalObject.Get();
    DollBehaviour* doll = go ? go->GetComponent<DollBehaviour>() : animal.Get();
    if (go) go->transform()->SetEulerAngles({0, 0, 0});
    if (doll) {
        engine::Transform* t = doll->transform();
        const engine::Vector3 p = t->position();
        // Here y is kept and depth follows from it, the reverse of how beginPos was built.
        t->SetPosition({p.x, p.y, World::GetZFromY(p.y)});
        doll->SetState(AnimalState::Walking);
        // Ties the cool-down to this piece, which TriggerEnter checks so that the doll is not
        // taken again as it walks away.
        if (CoolDownTimer* cd = doll->coolDownTimer.Get())
            cd->StartTimer(gameObject(), std::numeric_limits<float>::quiet_NaN());
        if (engine::SphereCollider* c = doll->sphereCollider.Get()) c->SetEnabled(true);
        if (engine::Rigidbody* body = doll->rb.Get()) {
            body->useGravity = true;
            body->isKinematic = false;
        }
        t->SetLocalScale({1, 1, 1});
        doll->activeToy.Reset();
    }
    animalObject.Reset();
    animal.Reset();
    SetCanHover(true);
}

// Removed lasts until the next Update, and EquipToy refuses dolls until then because it requires
// Empty.
void ToyBase::RemovedUpdate() { state = ToyState::Empty; }

// Reached only when a piece whose EndEquip starts a play does not override it; the use goes on
// without an animation.
void ToyBase::BeginToyAnimation() {
    engine::Log::Error(std::string(FurnitureTypeName(furnitureType)) + ": BeginToyAnimation is not implemented");
}

void ToyBase::StopToyAnimation() {
    engine::Log::Error(std::string(FurnitureTypeName(furnitureType)) + ": StopToyAnimation is not implemented");
}

void ToyBase::OnTouch(std::shared_ptr<KelvTouch>) {
    const DollBehaviour* doll = animal.Get();
    const World* world = World::instance.Get();
    if (!doll || !world || !world->toyInteractFX) return;
    engine::Instantiate(world->toyInteractFX, doll->transform()->position() + engine::Vector3{0, kInteractFxHeight, 0},
                        engine::Quaternion::Identity());
}

void ToyBase::TriggerEnter(engine::Collider* other) {
    if (!other || state != ToyState::Empty) return;
    DollBehaviour* doll = other->gameObject()->GetComponent<DollBehaviour>();
    if (!doll || doll->interact_type == InteractionTypes::StrongSwipe) return;
    const AnimalState s = doll->State();
    // A doll already in use elsewhere or held by the player must not be captured by brushing
    // against the piece.
    if (s == AnimalState::InToy || s == AnimalState::InBed || s == AnimalState::Dragging) return;
    // The doll left this piece less than its cool-down ago.
    if (const CoolDownTimer* cd = doll->coolDownTimer.Get(); cd && cd->timerObject.Get() == gameObject()) return;
    EquipToy(doll, false, false);
}

// Solid contacts share the trigger path, so both kinds of collider follow the same rules.
void ToyBase::OnCollisionEnter(const engine::Collision& collision) { TriggerEnter(collision.collider); }

void ToyBase::OnCollisionStay(const engine::Collision& collision) { TriggerStay(collision.collider); }

// ---------------------------------------------------------------- per frame

void ToyBase::ReleaseLostDoll() {
    // Recovery for a doll destroyed during its use. The handles are cleared before LostDoll, so
    // that hook must restore only the piece's own things, and the state goes straight to Empty
    // because there is no doll left to jump or restore.
    engine::Log::Warning(std::string(FurnitureTypeName(furnitureType)) + ": the seated doll is gone; the seat is free");
    StopHandlingAnimationEvents();
    animal.Reset();
    animalObject.Reset();
    LostDoll();
    SetHoverCollider(true);
    SetCanHover(true);
    equipedTimer = 0;
    state = ToyState::Empty;
}

void ToyBase::Update() {
    const bool holding = state == ToyState::Equipping || state == ToyState::Equipped || state == ToyState::Removing;
    DollBehaviour* doll = animal.Get();
    // This check is what allows the Equipping and Removing cases below to use doll without testing
    // it.
    if (holding && !doll) {
        ReleaseLostDoll();
        return;
    }
    switch (state) {
        case ToyState::Equipping:
            // Called again each frame from the doll's current position until the jump reports its
            // end. The callback then moves the state to Equipped, which stops the calls.
            doll->PerformJump(doll->transform()->position(), SnapPosition(), [this] {
                JumpEnded();
                EndEquip();
            });
            break;
        case ToyState::Equipped:
            EquipedUpdate();
            break;
        case ToyState::Removing:
            doll->PerformJump(doll->transform()->position(), beginPos, [this] { EndRemove(); });
            break;
        case ToyState::Removed:
            RemovedUpdate();
            break;
        case ToyState::Empty:
            break;
    }
}

// ---------------------------------------------------------------- start and end

void ToyBase::Awake() { state = ToyState::Empty; }

void ToyBase::Start() {
    if (!hoverFeedback)
        engine::Log::Warning(std::string(FurnitureTypeName(furnitureType)) + " (" + gameObject()->name +
                             ") has no hover feedback: it takes dolls without a hover gate");
    if (endUnequipPosZ < kMinLeaveDepth) {
        engine::Log::Error(std::string(FurnitureTypeName(furnitureType)) + ": endUnequipPosZ " +
                           std::to_string(endUnequipPosZ) + " lies below " + std::to_string(kMinLeaveDepth) +
                           "; the leave depth bound is " + std::to_string(kMinLeaveDepth));
        // Raised so that the clamp in BeginEquip never gets an upper bound below its lower one.
        endUnequipPosZ = kMinLeaveDepth;
    }
}

void ToyBase::OnDisable() {
    DollBehaviour* doll = animal.Get();
    // A piece switched off during a use puts its doll at the leave point instead of leaving it on
    // the seat.
    if (doll && doll->State() == AnimalState::InToy) doll->transform()->SetPosition(beginPos);
}

// ---------------------------------------------------------------- skeletal event loops

void ToyBase::ForceUpdateEvents(engine::SkeletonAnimation* skeleton) {
    // Cleared first, so without a state or a current track the list is empty and lookups fail, not
    // answer with another animation's times.
    events.clear();
    engine::AnimationState* st = skeleton ? skeleton->state() : nullptr;
    if (!st) return;
    if (engine::TrackEntryPtr current = st->GetCurrent(0)) events = current->animation().events;
}

void ToyBase::StartHandlingLoopEvents(engine::SkeletonAnimation* skeleton) {
    // Reads the events of whatever plays on track 0 now, so the doll's animation must be started
    // before this call.
    ForceUpdateEvents(skeleton);
    const bool subscribed = animationEvents_.OnEvent(
        skeleton, [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { HandleAnimationEvents(entry, e); });
    skeAnim = skeleton;
    isHandlingAnimEvents = subscribed;
}

void ToyBase::StopHandlingAnimationEvents() {
    // The event list and skeAnim are kept, so jumps by event name still work after handling stops.
    animationEvents_.Cancel();
    isHandlingAnimEvents = false;
}

const engine::SkeletonEvent* ToyBase::GetEvent(const std::string& eventName) const {
    // The first match wins when a name occurs twice. The pointer goes into events and must not be
    // kept across ForceUpdateEvents.
    for (const engine::SkeletonEvent& e : events)
        if (e.name == eventName) return &e;
    return nullptr;
}

void ToyBase::PlayAnimationFromEventPosition(const std::string& eventName, engine::TrackEntry* trackEntry,
                                             bool skipFrame) {
    const engine::SkeletonEvent* e = GetEvent(eventName);
    if (!e) {
        engine::Log::Error("Event " + eventName + " not found!");
        return;
    }
    if (!trackEntry) return;
    // An event at 0.8 s sets the track to 0.8, plus kSkipFrameTime when skipFrame is set.
    trackEntry->SetTrackTime(e->time + (skipFrame ? kSkipFrameTime : 0));
    engine::SkeletonAnimation* s = skeAnim.Get();
    engine::Skeleton* skeleton = s ? s->skeleton() : nullptr;
    engine::AnimationState* st = s ? s->state() : nullptr;
    if (!skeleton || !st) return;
    // Poses the skeleton at the new time in this frame; without it the old pose would stay up
    // until the next regular update. The track has already moved even if skeAnim is gone.
    skeleton->Update(0);
    st->Update(0);
    st->Apply(*skeleton);
}

void ToyBase::HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    // By default the part between the two events repeats without limit, and the stay is ended by
    // the timer in EquipedUpdate. Pieces that count their loops override this.
    if (e.name == "endEvent") PlayAnimationFromEventPosition("loopEvent", &entry);
}

}  // namespace game
