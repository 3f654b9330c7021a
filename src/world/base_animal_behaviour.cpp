/*
 * Runs a house doll as a state machine on a physics body: it strolls, rests, talks, is carried and
 * thrown, sits in furniture, jumps and dances. Awake gathers the components, and InitStart places
 * the doll and chooses its first state. From then on Update advances the talk, the timers and the
 * state changes, FixedUpdate applies forces and follows the finger, and the contact callbacks
 * react to bumps and landings. State changes go through SetState, which lets the old state undo
 * its settings before the new one applies its own.
 */
#include "world/base_animal_behaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "foundation/saved_data.h"
#include "world/animation_list_base.h"
#include "world/black_light_toggle.h"
#include "world/camera_movement.h"
#include "world/cool_down_timer.h"
#include "world/doll_behaviour.h"
#include "world/doll_types.h"
#include "world/house_context.h"
#include "world/mind_bubble.h"
#include "world/sound_controller.h"
#include "world/furniture/toy_base.h"
#include "world/world.h"

namespace game {

namespace {

// A doll below this height has dropped out of the house and is put back at kFallReset.
constexpr float kFallLimit = -100;
const engine::Vector3 kFallReset{0, 0.36397f, 1};  // depth 1 on the floor
// Width of the strip at each side of the screen where a carried doll pans the camera.
constexpr float kEdgePixels = 128;
constexpr float kEdgePanSpeed = 16;
// Speed per unit of distance: a doll 0.5 units from its drag target is driven at 0.5 * 20 = 10
// units per second.
constexpr float kFollowGain = 20;
constexpr float kArrivalDistance = 0.3f;
constexpr float kArrivalSpeed = 0.01f;
// A walking doll in contact with something and no faster than this counts as blocked.
constexpr float kRetargetSpeed = 0.1f;
constexpr float kFurnitureReach = 3;
// Lowers the ground probe slightly below the collider, so that a doll resting on the floor
// overlaps it.
constexpr float kProbeDrop = 0.02f;

// Skeleton data files are named by the type name without underscores: a type named A_B gives AB.
std::string Stem(int type) {
    std::string stem = DollTypesName(type);
    stem.erase(std::remove(stem.begin(), stem.end(), '_'), stem.end());
    return stem;
}

// Tells a doll's data file from other skeleton data by comparing the name with the stem of each
// known type.
bool IsDollStem(const std::string& name) {
    for (int t = 0; t < kDollTypesCount; ++t)
        if (Stem(t) == name) return true;
    return false;
}

// Both ends are exclusive, so x = 77 and x = 92 lie outside the band.
bool IsPoolBand(float x) { return x > 77 && x < 92; }

// Degrees (0 to 180) between two directions; 0 for a zero vector.
float AngleDeg(engine::Vector3 a, engine::Vector3 b) {
    float denom = a.Magnitude() * b.Magnitude();
    if (denom <= 1e-12f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, and acos would then return
    // NaN.
    float c = std::clamp(engine::Vector3::Dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * engine::Mathf::Rad2Deg;
}

// Tries the house camera first, then the one held by the camera mover. The result can be null, so
// callers have to check it.
engine::Camera* HouseCamera() {
    if (engine::Camera* c = house::GameCamera()) return c;
    const World* w = World::instance.Get();
    CameraMovement* mover = w && w->camMovement ? w->camMovement.Get() : CameraMovement::instance.Get();
    return mover ? mover->Cam() : nullptr;
}

void PlayDollSound(Sounds sound, float volume, bool spatial, float x) {
    if (SoundController* s = SoundController::instance.Get()) s->PlaySound(sound, volume, spatial, x);
}

// The log line depends on the flag's old value, so it comes before the assignment. Letting go
// clears the held object whatever go is.
void SetDragging(engine::GameObject* go, bool on) {
    if (World* w = World::instance.Get()) {
        // One line a pick-up and a let-go: scripted runs check the drag by it.
        if (on != w->isDraggingObject && go)
            engine::Log::Info(std::string(on ? "World: picked up " : "World: let go of ") + go->name);
        w->isDraggingObject = on;
        w->draggingObject = on ? go : nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------- start

void BaseAnimalBehaviour::OnDestroy() {
    // Nothing else advances the talk once its holder is gone.
    if (!dialog || dialog->state != AnimalDialogState::InProgress) return;
    // The partner is released before EndDialog, which clears both handles. A partner no longer
    // talking keeps its state, since something else has taken it over.
    for (BaseAnimalBehaviour* other : {dialog->animalLeft.Get(), dialog->animalRight.Get()}) {
        if (!other || other == this || other->State() != AnimalState::Talking) continue;
        other->SetState(AnimalState::Walking);
        if (MindBubble* bubble = other->mindBubble.Get()) bubble->Hide();
    }
    dialog->EndDialog();
}

// Fills the handles that are not set yet. The first non-trigger sphere is taken as the body's
// collider, and its shape is remembered so that RecreateBody can build it again.
void BaseAnimalBehaviour::Awake() {
    if (!sphereCollider) {
        for (engine::SphereCollider* c : gameObject()->GetComponents<engine::SphereCollider>())
            if (!c->isTrigger) {
                sphereCollider = c;
                break;
            }
    }
    if (engine::SphereCollider* c = sphereCollider.Get()) {
        colliderCenter = c->center;
        colliderRadius = c->radius;
        pMat = c->material;
    }
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    if (!baseAnimList) baseAnimList = GetComponent<AnimationListBase>();
    if (!sortingGroup) sortingGroup = GetComponent<engine::SortingGroup>();
    if (!coolDownTimer) coolDownTimer = GetComponent<CoolDownTimer>();
    if (!mindBubble) mindBubble = gameObject()->GetComponentInChildren<MindBubble>(true);
    jumpSetup = false;
}

void BaseAnimalBehaviour::InitStart() {
    interact_type = InteractionTypes::None;
    rb = GetComponent<engine::Rigidbody>();
    engine::Vector3 p = transform()->position();
    transform()->SetPosition({p.x, World::GetYFromZ(p.z), p.z});
    trashTimer = engine::Random::Range(trashTimeMin, trashTimeMax);
    defaultMass = rb ? rb->mass : 1;
    // This can supply animalData, so it has to run before the data is tested below.
    if (forceInit) ForceInit();
    // A doll whose skin is missing is on its way out: nothing more of its start runs.
    if (initFailed || gameObject()->IsPendingDestroy()) return;
    if (animalData && animalData->lifeType == DollLifeTypes::Adult) transform()->SetLocalScale({1, 1, 1});
    if (!animalData) {
        engine::Log::Warning("Doll " + gameObject()->name + " started without its data");
        SetState(AnimalState::Waiting);
        return;
    }
    // The key is built from the id, for example "dollId 7_first_time_appear", so dolls with the
    // same id share one entry. With nothing saved the value is 0 and the doll counts as new.
    const std::string key = "dollId " + std::to_string(animalData->id) + "_first_time_appear";
    if (World::SavedInt(key, 0) != 0) {
        SetState(AnimalState::Waiting);
    } else {
        Kelvanto::SavedData::SetInt(key, 1);  // stands still until the ball-opening presentation ends
    }
}

// Makes the identity from the component's own fields. The saved number replaces the id that the
// AnimalData constructor looked up, and becomes 0 when nothing is saved.
void BaseAnimalBehaviour::ForceInit() {
    AnimalData data(initAs, lifeType);
    data.id = World::SavedInt(DollTypesName(initAs) + "Number", 0);
    Init(data);
}

// Sets the doll up in a fixed order: identity, skeleton data, skin, controller, first animations.
// Each step uses the one before it, since the skin is chosen by type and applied to the loaded
// skeleton.
void BaseAnimalBehaviour::Init(const AnimalData& data) {
    animalData = std::make_unique<AnimalData>(data);
    initFailed = false;
    engine::SkeletonAnimation* skel = skeletonAnimation.Get();
    if (!skel) skel = skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    if (skel) {
        const std::string stem = Stem(animalData->type);
        // The template is shared by every type: point it at this type's data file, unless it
        // already holds data of its own (not another doll type's file).
        const bool otherDollsFile = skel->valid() && IsDollStem(skel->skeletonDataName);
        // otherDollsFile is also true for this type's own file, and the name test keeps that one
        // from a forced reload. An invalid skeleton that already names the right stem also takes
        // the plain Initialize.
        if ((!skel->valid() || otherDollsFile) && !stem.empty() && skel->skeletonDataName != stem) {
            skel->skeletonDataName = stem;
            skel->Initialize(true);
        } else {
            skel->Initialize();
        }
    }
    const std::string skin = ChooseSkin();
    if (engine::Skeleton* s = skel ? skel->skeleton() : nullptr) {
        // The skeleton logs the missing skin at error level; the doll cannot be shown without it.
        if (!s->SetSkin(skin)) {
            // Destroying the object does not stop the caller, so InitStart tests this flag.
            // Returning here also skips the controller and the first animations.
            initFailed = true;
            engine::Object::Destroy(gameObject());
            return;
        }
        // Slots keep attachments from the former skin until they are reset to the setup pose.
        // Applying the state afterwards puts the current animation's pose back on top.
        s->SetSlotsToSetupPose();
        if (engine::AnimationState* st = skel->state()) st->Apply(*s);
    }
    animController = baseAnimList ? baseAnimList->Init() : nullptr;
    PlayAnimation(Animations::Idle, true, Direction::Right);
    PlayAnimation(Animations::Neutral, true, Direction::Neutral);
}

std::string BaseAnimalBehaviour::ChooseSkin() {
    const int type = animalData ? animalData->type : initAs;
    const std::string name = DollTypesName(type);
    engine::Log::Info("choose skin " + std::to_string(type) + " " + name);
    return name;
}

// ---------------------------------------------------------------- states

SkellyTrack* BaseAnimalBehaviour::MovementTrack() {
    // A non-null track implies a controller, so callers that have tested the track may use
    // animController without a second check.
    if (!animController) return nullptr;
    const int index = baseAnimList ? baseAnimList->TrackMovement.index : 0;
    return &animController->GetTrackByIndex(index);
}

// The field keeps the old state until both LeaveState and EnterState are done, so code they call
// must not change the state itself: the last assignment would overwrite it. Setting the current
// state again is allowed and restarts it, which is how a walker gets a fresh destination. The time
// scale is reset before entering because Walking sets its own.
void BaseAnimalBehaviour::SetState(AnimalState newState) {
    LeaveState(state);
    if (SkellyTrack* t = MovementTrack()) t->setTimeScale(1);
    EnterState(newState);
    state = newState;
}

void BaseAnimalBehaviour::SelectRandomState(const std::vector<AnimalState>& states) {
    if (states.empty()) return;
    // The integer Range excludes its upper bound, so two states give index 0 or 1.
    SetState(states[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(states.size())))]);
}

void BaseAnimalBehaviour::EnterState(AnimalState s) {
    engine::Rigidbody* body = rb.Get();
    switch (s) {
        case AnimalState::Walking: {
            interact_type = InteractionTypes::None;
            const engine::Vector3 p = transform()->position();
            start = lastPos = {p.x, p.y};
            walkingDistance = 0;
            // A zero customDestination means none is set. One that is set serves a single walk and
            // is then cleared, so the following walk draws its own.
            if (customDestination.SqrMagnitude() < 1e-10f) {
                destination = World::NewDestinationForAnimal(this);
                if (checkForObjectsInPath) {
                    destination = World::NewDestinationForAnimal(this);
                    checkForObjectsInPath = false;
                }
            } else {
                destination = customDestination;
                customDestination = {};
            }
            timer = 0;
            // No push has been given yet. Until FixedUpdate sets this, zero speed must not count
            // as a halt, or the walk would end as soon as it began.
            walkPushed = false;
            // One draw drives both the push and the animation, so a faster doll also steps faster:
            // 1.2 gives 1.2 * moveForce and a track at 1.2 times its speed.
            const float ts = engine::Random::Range(1.0f, 1.5f);
            runForce = ts * moveForce;
            if (SkellyTrack* t = MovementTrack()) t->setTimeScale(ts);
            if (body) body->isKinematic = false;
            PlayAnimation(Animations::WalkDirectionalRandom, true,
                          destination.x - start.x < 0 ? Direction::Left : Direction::Right);
            break;
        }
        case AnimalState::Waiting:
            if (body) body->isKinematic = true;
            timer = 0;
            waitTime = engine::Random::Range(1.0f, 3.0f);
            if (SkellyTrack* t = MovementTrack()) animController->ResetTrack(*t);
            PlayAnimation(Animations::Idle, true, Direction::Right);
            // Update counts this down only in Walking, so it does not run out while the doll
            // rests. Another doll that bumps into this one can still start a talk, because only
            // the bumping doll's timer is tested.
            ignoreCollisionTimer = ignoreCollisionTime / 3;
            break;
        case AnimalState::Dragging:
            // LeaveState sets the layer and order back by fixed values, so the two places have to
            // be changed together.
            if (engine::SortingGroup* g = sortingGroup.Get()) {
                g->sortingLayerName = "Effects";
                g->sortingOrder = 2;
            }
            PlayDollSound(Sounds::DollPickup, 2, false, 0);
            ignoreCollisionTimer = 0;
            dragDirection = "dragStart";
            PlayDraggingAnimations();
            if (body) {
                // FollowFinger moves the body by velocity, so it must not be kinematic, and
                // gravity would keep pulling it off the finger. HandleStates turns gravity back on
                // at release.
                body->useGravity = false;
                body->isKinematic = false;
            }
            // A carried doll bumps into nothing; LeaveState switches the collider back on.
            if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(false);
            break;
        case AnimalState::GetBackUp: {
            // A falling doll passes through furniture instead of landing on it. Each ignored
            // collider is noted, so that LeaveState restores just these pairs; the handles let it
            // skip a piece destroyed in the meantime.
            ignoredToyColliders.clear();
            engine::SphereCollider* own = sphereCollider.Get();
            if (!own) break;
            for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("Toy")) {
                for (engine::Collider* c : go->GetComponents<engine::Collider>()) {
                    engine::Physics::IgnoreCollision(c, own, true);
                    ignoredToyColliders.emplace_back(c);
                }
            }
            break;
        }
        case AnimalState::Talking:
            // Kinematic keeps the talking doll in place when others push against it.
            if (body) body->isKinematic = true;
            checkForObjectsInPath = true;
            ignoreCollisionTimer = ignoreCollisionTime;
            break;
        case AnimalState::ShowAffection:
            if (MindBubble* bubble = mindBubble.Get()) bubble->Show(MindBubbleState::Heart, 1.5f);
            if (body) body->isKinematic = true;
            break;
        case AnimalState::Dancing:
            DancingStateStart();
            break;
        default:
            break;
    }
}

// Undoes what must not outlast a state. Waiting and ShowAffection have no case here and leave the
// body kinematic, so a state that needs to move, such as Walking or Dragging, has to clear that
// itself.
void BaseAnimalBehaviour::LeaveState(AnimalState s) {
    engine::Rigidbody* body = rb.Get();
    switch (s) {
        case AnimalState::Dragging:
            if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(true);
            if (engine::SortingGroup* g = sortingGroup.Get()) {
                g->sortingLayerName = "Default";
                g->sortingOrder = 0;
            }
            break;
        case AnimalState::GetBackUp:
            if (engine::SphereCollider* own = sphereCollider.Get())
                for (const auto& h : ignoredToyColliders)
                    if (engine::Collider* c = h.Get()) engine::Physics::IgnoreCollision(c, own, false);
            ignoredToyColliders.clear();
            break;
        case AnimalState::Talking:
            if (body) body->isKinematic = false;
            // Started again here because a NoStanding trigger may have changed it during the talk.
            // Without it the two dolls, still side by side, could fall into another talk at once.
            ignoreCollisionTimer = ignoreCollisionTime;
            break;
        case AnimalState::InToy:
            if (engine::SortingGroup* g = sortingGroup.Get()) g->sortingOrder = 0;
            if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(true);
            break;
        case AnimalState::Dancing:
            DancingStateEnd();
            break;
        default:
            break;
    }
}

bool BaseAnimalBehaviour::CanInteract() const {
    // Jump progress is kept apart from the state, so both have to be tested.
    return jumpState == JumpState::Neutral && state != AnimalState::Dizzy && state != AnimalState::Jumping;
}

// More than a test: asking also hides a showing bubble, whatever the answer. Without a cooldown
// timer every object counts as free.
bool BaseAnimalBehaviour::CanUseObject(engine::GameObject* obj) {
    const bool free = coolDownTimer ? coolDownTimer->IsCoolDownCompleteForObject(obj) : true;
    if (MindBubble* bubble = mindBubble.Get())
        if (bubble->IsShowing()) bubble->Hide();
    return free;
}

// EnterState has no case for InToy, so the body is prepared here: upright, without gravity and
// without speed left from a walk or a fall.
void BaseAnimalBehaviour::UseToy(ToyBase* piece) {
    toy = piece;
    transform()->SetRotation(engine::Quaternion::Identity());
    if (engine::Rigidbody* body = rb.Get()) {
        body->useGravity = false;
        body->SetVelocity({});
    }
    SetState(AnimalState::InToy);
}

void BaseAnimalBehaviour::DisableRagdoll() {
    if (engine::Rigidbody* body = rb.Get()) body->SetFreezeRotation(true);
}

void BaseAnimalBehaviour::EnableRagdoll() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->isKinematic = false;
        body->detectCollisions = true;
        body->useGravity = true;
    }
}

void BaseAnimalBehaviour::EnableCollision(bool enable) {
    if (engine::Rigidbody* body = rb.Get()) {
        body->useGravity = enable;
        body->isKinematic = enable;
    }
    if (engine::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(enable);
}

engine::TrackEntryPtr BaseAnimalBehaviour::PlayAnimation(Animations, bool, Direction, bool, bool) {
    // The base plays nothing. PerformJump reads the null result as no entry to wait for.
    engine::Log::Error("BaseAnimalBehaviour.PlayAnimation is not implemented");
    return nullptr;
}

void BaseAnimalBehaviour::PlayDraggingAnimations() {}

bool BaseAnimalBehaviour::BlackLightOn() { return BlackLightToggle::IsOn(); }

void BaseAnimalBehaviour::SpawnPuff() {
    const World* w = World::instance.Get();
    if (!w) return;
    const engine::Prefab& puff = BlackLightOn() ? w->poofFXNight : w->poofFX;
    if (puff) engine::Instantiate(puff, transform()->position(), engine::Quaternion::Identity());
}

// ---------------------------------------------------------------- touches, jumps, dancing

void BaseAnimalBehaviour::OnTouch(std::shared_ptr<KelvTouch> t) {
    // jumpSetup stays true from the first PerformJump call until the jump has ended, so a jumping
    // doll cannot be picked up.
    if (jumpSetup || !t) return;
    if (state == AnimalState::InToy) {
        touch = t;
        // The piece may change the doll's state during this call. The switch below reads the state
        // afresh, so a doll released into Waiting, for instance, is picked up by the same touch.
        if (ToyBase* piece = toy.Get()) piece->OnTouch(t);  // the furniture decides
    }
    switch (state) {
        case AnimalState::Walking:
        case AnimalState::Waiting:
        case AnimalState::GetBackUp:
        case AnimalState::Talking:
        case AnimalState::MidAir:
        case AnimalState::Dancing:
            if (CoolDownTimer* cd = coolDownTimer.Get()) cd->Reset();
            // Dragging needs the stored touch: HandleStates takes a missing one as a lifted finger
            // and would drop the doll.
            touch = t;
            interact_type = InteractionTypes::None;
            SetState(AnimalState::Dragging);
            SetDragging(gameObject(), true);
            break;
        default:
            break;
    }
}

void BaseAnimalBehaviour::PerformJump(engine::Vector3 startPos, engine::Vector3 targetPos,
                                      const std::function<void()>& onFinish) {
    // Each call does one step, so the jump needs a call every frame until onFinish runs. startPos
    // is read on the first call only, while targetPos is read on each flight step and may move
    // during the jump.
    engine::Rigidbody* body = rb.Get();
    if (!jumpSetup) {
        jumpSetup = true;
        if (body) body->isKinematic = true;
        jumpTime = 0;
        jumpStartPos = startPos;
        if (jumpState == JumpState::Neutral) {
            if (SkellyTrack* t = MovementTrack()) animController->ResetTrack(*t);
            jumpState = JumpState::Start;
        }
    }
    switch (jumpState) {
        case JumpState::Start:
            // The jump waits for the tracked entry (the pass the doll is playing); with none to
            // wait for it starts at once, so a doll is never left frozen in a piece.
            if (!trackEntry || trackEntry->IsComplete()) {
                jumpState = JumpState::InAir;
                trackEntry = PlayAnimation(Animations::InTheAir, true, Direction::Neutral);
            }
            break;
        case JumpState::InAir:
            // Flight time runs from 0 to 1 at twice clock speed, so a flight lasts about half a
            // second whatever the distance. At 60 frames per second each step adds about 0.033.
            jumpTime += 2 * engine::Time::deltaTime();
            transform()->SetPosition(World::Parabola(jumpStartPos, targetPos, jumpHeight, jumpTime));
            if (jumpTime >= 1) {
                PlayDollSound(Sounds::AnimalDrop, 1, true, transform()->position().x);
                // The last step can overshoot 1, so the doll is placed exactly on the target.
                transform()->SetPosition(targetPos);
                jumpState = JumpState::End;
            }
            break;
        case JumpState::End:
            // Reached on the call after the landing. All jump fields are cleared before onFinish
            // runs, so the callback can start another jump.
            jumpSetup = false;
            if (body) {
                body->isKinematic = false;
                body->SetVelocity({});  // not the speed of the scripted flight
            }
            trackEntry = nullptr;
            jumpState = JumpState::Neutral;
            if (onFinish) onFinish();
            break;
        case JumpState::Neutral:
            break;
    }
}

// Returns true when the doll starts to dance or sets off towards the ball. A dropped doll is
// refused until it next enters Walking, which clears interact_type.
bool BaseAnimalBehaviour::MoveToDanceFloor() {
    if (state == AnimalState::Dragging || state == AnimalState::InToy || state == AnimalState::MidAir ||
        interact_type == InteractionTypes::Drop)
        return false;
    const BlackLightToggle* light = BlackLightToggle::instance.Get();
    if (!light) return false;  // no disco ball to dance at
    targetFurniture = nullptr;
    const float bx = light->transform()->position().x;
    const engine::Vector3 p = transform()->position();
    // The dance area reaches further to the left: with the ball at x = 20 it runs from 6 to 29.5.
    if (p.x > bx - 14 && p.x < bx + 9.5f && p.z < 1.2f) {
        SetState(AnimalState::Dancing);
        return true;
    }
    // The doll stays on its own side of the ball. With the ball at 20, one coming from the left
    // aims for 10 to 19 and one from the right for 21 to 26, both within the x limits tested
    // above.
    const float x =
        bx > p.x ? bx + engine::Random::Range(-10.0f, -1.0f) : bx + engine::Random::Range(1.0f, 6.0f);
    customDestination = {x, World::GetYFromZ(engine::Mathf::Clamp(p.z, -5.0f, 1.2f))};
    PlayAnimation(Animations::WalkDirectionalRandom, true, x < p.x ? Direction::Left : Direction::Right);
    // customDestination has to be set before this call, because entering Walking uses it up.
    SetState(AnimalState::Walking);
    return true;
}

void BaseAnimalBehaviour::BeginCommunication(BaseAnimalBehaviour* animal1, BaseAnimalBehaviour* animal2,
                                             float angle) {
    if (!animal1 || !animal2 || !animal1->CanInteract() || !animal2->CanInteract()) return;
    // Dolls talk only when they meet roughly side by side. With limits of 30 and 150, a partner at
    // 20 or 170 degrees starts a talk, while one at 90 just makes both play a neutral animation.
    if (angle < animal1->minCommunicateAngle || angle > animal1->maxCommunicateAngle) {
        // Only the bumping doll holds the dialog. If both advanced it, its timers would run down
        // twice as fast.
        animal1->dialog = std::make_unique<AnimalDialog>();
        animal1->dialog->Init(animal1, animal2, angle);
    } else {
        animal1->PlayAnimation(Animations::Neutral, false, Direction::Neutral, true);
        animal2->PlayAnimation(Animations::Neutral, false, Direction::Neutral, true);
    }
}

// ---------------------------------------------------------------- per frame

void BaseAnimalBehaviour::RecreateBody() {
    // The handle may be lost while the object still has a body, so an existing one is reused. A
    // new one starts kinematic with its rotation frozen, and the collider is rebuilt from the
    // shape Awake saved.
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) {
        body = gameObject()->AddComponent<engine::Rigidbody>();
        body->angularDrag = 0;
        body->isKinematic = true;
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        body->SetFreezeRotation(true);
    }
    rb = body;
    if (!sphereCollider && colliderRadius > 0) {  // a doll that never had a collider gets none
        engine::SphereCollider* c = gameObject()->AddComponent<engine::SphereCollider>();
        c->center = colliderCenter;
        c->radius = colliderRadius;
        c->material = pMat;
        sphereCollider = c;
    }
}

void BaseAnimalBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    // The talk comes first because it can end and send this doll walking; the rest of the frame
    // then works with the new state.
    if (dialog) dialog->Update();
    if (state == AnimalState::Dragging && touch) {
        const float x = touch->touch.position.x;
        const float w = static_cast<float>(engine::Device::ScreenWidth());
        const World* world = World::instance.Get();
        CameraMovement* mover =
            world && world->camMovement ? world->camMovement.Get() : CameraMovement::instance.Get();
        if (mover) {
            // Pan speed grows evenly from the strip's inner border. On a 1920-wide screen the
            // right strip starts at 1792, so a finger at 1856 is 64 pixels in and moves the camera
            // at 16 * 64 / 128 = 8 units per second. The left strip mirrors this with a negative
            // sign.
            if (x > w - kEdgePixels)
                mover->MovePosition(kEdgePanSpeed * dt * (x - (w - kEdgePixels)) / kEdgePixels);
            else if (x < kEdgePixels)
                mover->MovePosition(-kEdgePanSpeed * dt * (kEdgePixels - x) / kEdgePixels);
        }
    }
    ExtraActionsUpdate();
    if (transform()->position().y < kFallLimit) transform()->SetPosition(kFallReset);
    if (!rb) RecreateBody();
    if (trashTimer > 0) trashTimer -= dt;

    if (state == AnimalState::Walking) {
        if (ignoreCollisionTimer >= 0) ignoreCollisionTimer -= dt;
        const engine::Vector3 p = transform()->position();
        // A walker this high up is not on the floor. GetBackUp lets it fall through the furniture,
        // and the return skips the arrival check of the walk that has just ended.
        if (p.y > 2 && !IsPoolBand(p.x) && p.x < 71) {
            SetState(AnimalState::GetBackUp);
            return;
        }
        // Coming to a halt after a push also ends the walk, so a doll blocked short of its goal
        // does not step on the spot. A missing body counts as speed 0.
        const bool stopped = walkPushed && (rb ? rb->velocity().Magnitude() : 0) <= kArrivalSpeed;
        if (engine::Vector2::Distance(destination, {p.x, p.z}) <= kArrivalDistance || stopped) {
            ToyBase* piece = targetFurniture.Get();
            engine::Transform* snap = piece ? piece->toySnapPosition.Get() : nullptr;
            auto* doll = dynamic_cast<DollBehaviour*>(this);
            // EquipToy acts on the doll, so it comes last: it is tried only when the piece has a
            // snap point and the doll stopped within 3 units of it in x.
            if (piece && snap && doll && std::abs(snap->position().x - p.x) <= kFurnitureReach &&
                piece->EquipToy(doll, false, false)) {
                targetFurniture = nullptr;
            } else {
                targetFurniture = nullptr;
                // Walking on and resting are equally likely. Under the black light
                // MoveToDanceFloor may then replace this choice.
                SelectRandomState({AnimalState::Walking, AnimalState::Waiting});
                if (BlackLightOn() && state != AnimalState::Dragging && state != AnimalState::MidAir &&
                    interact_type != InteractionTypes::Drop)
                    MoveToDanceFloor();
            }
        }
    }

    HandleStates();

    if (state == AnimalState::Walking) {
        walkingTime += dt;
        if (walkingTime > walkStuckTimeout) {
            float d = engine::Vector2::Distance(lastPos, destination);
            // The first interval only records a distance, as walkingDistance is still 0; later
            // ones measure progress against it. With a threshold of 0.5, going from 6 to 5.9 gains
            // only 0.1, so the doll gives up and waits. The 0 set then means that no earlier
            // measure exists.
            if (walkingDistance > 0 && walkingDistance - d < walkStuckSpeedThreshold) {
                SetState(AnimalState::Waiting);
                d = 0;
            }
            walkingDistance = d;
            walkingTime = 0;
        }
    } else {
        walkingDistance = 0;
        walkingTime = 0;
    }
}

void BaseAnimalBehaviour::HandleStates() {
    const float dt = engine::Time::deltaTime();
    switch (state) {
        case AnimalState::Waiting:
            timer += dt;
            if (timer >= waitTime) SetState(AnimalState::Walking);
            // trashTimer runs down in every state but is acted on only here, so trash that falls
            // due during a walk waits for the next rest.
            if (trashTimer <= 0) CreateTrash(false, false);
            break;
        case AnimalState::Dragging: {
            if (touch && !touch->ended()) break;
            if (engine::Rigidbody* body = rb.Get()) {
                body->isKinematic = false;
                body->detectCollisions = true;
                body->useGravity = true;
                body->mass = defaultMass;
                engine::Vector3 v = body->velocity();
                // The speed left from following the finger becomes the throw, and only its length
                // is capped. With a limit of 10, a velocity of (12, 16, 0), length 20, becomes (6,
                // 8, 0).
                if (v.Magnitude() > maxThrowVelocity) body->SetVelocity(v.Normalized() * maxThrowVelocity);
            }
            interact_type = InteractionTypes::Drop;
            // Done before World hears of the release, so that a state given to the doll there is
            // not overwritten by this one.
            SetState(AnimalState::GetBackUp);
            // A finger record gone missing counts as lifted where the doll is.
            std::shared_ptr<KelvTouch> released = std::move(touch);
            if (released) World::OnAnimalRelease(this, *released);
            touch = nullptr;
            SetDragging(gameObject(), false);
            break;
        }
        case AnimalState::GetBackUp:
            // Covers a doll that comes to rest without touching a "Bottom" object, the other way
            // out of this state. A dropped doll walks first, as interact_type is still Drop.
            if (rb && rb->velocity() == engine::Vector3::Zero()) {
                if (BlackLightOn() && interact_type != InteractionTypes::Drop)
                    MoveToDanceFloor();
                else
                    SetState(AnimalState::Walking);
            }
            break;
        case AnimalState::ShowAffection:
            affectionTimer += dt;
            if (affectionTimer >= affectionTime) SetState(AnimalState::Waiting);
            break;
        case AnimalState::Dancing:
            DancingStateUpdate();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- fixed step

float BaseAnimalBehaviour::ClampWalkDepth(float x, float depth) {
    // The first match wins, and this band overlaps the next. At x = 78 a depth of 0 is moved to
    // 5.5, while a depth of -2 goes on to the slope below and stays as it is.
    if (IsPoolBand(x) && depth > -1) return engine::Mathf::Clamp(depth, 5.5f, 6.4f);
    // The upper limit rises evenly with x, from 0 near 66 to 6 near 79; at x = 72.5 it is 6 - 3 =
    // 3.
    if (x > 66 && x < 79) return engine::Mathf::Clamp(depth, -7.0f, 6 - (6.0f / 13.0f) * (79 - x));
    if (x > -44 && x < -34) return engine::Mathf::Clamp(depth, -7.0f, 0.0f);
    return engine::Mathf::Clamp(depth, -7.0f, 2.1f);
}

engine::Vector3 BaseAnimalBehaviour::DragTarget(engine::Vector2 finger) {
    // The doll hangs 0.5 below the finger. Depth is derived from this height before the height
    // itself is clamped, so a finger above the height limit can still change the depth.
    float y = finger.y - 0.5f;
    const float maxDepth = finger.x > 54 && finger.x < 66 ? -1 : 1.85f;
    const float depth = engine::Mathf::Clamp(y * kDepthPerHeight, -5.5f, maxDepth);
    // Keeps the doll 4 units inside the outer edges: a left width of 40 gives a limit of -36.
    const float x = engine::Mathf::Clamp(finger.x, -(house::RoomWidthLeft() - 4), house::RoomWidthRight() - 4);
    y = engine::Mathf::Clamp(y, -2.4f, 4.2f);
    return {x, y, depth};
}

void BaseAnimalBehaviour::FollowFinger() {
    engine::Rigidbody* body = rb.Get();
    engine::Camera* cam = HouseCamera();
    if (!body || !touch || !cam) return;
    const engine::Vector2 screen = touch->touch.position;
    const engine::Vector3 finger = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::Vector3 to = DragTarget(finger.XY());
    const engine::Vector3 p = transform()->position();
    // Steering by velocity rather than position makes the doll slow down as it nears the finger,
    // and leaves it with a speed that the release turns into a throw.
    body->SetVelocity({(to.x - p.x) * kFollowGain, (to.y - p.y) * kFollowGain, (to.z - p.z) * kFollowGain});
    const float dx = to.x - p.x;
    const engine::SkeletonAnimation* skel = skeletonAnimation.Get();
    // A flipped skeleton shows left as right, so the two drag animations are swapped for it.
    // Within 0.1 units of the target in x the doll plays Pickup instead.
    const bool mirrored = skel && skel->skeleton() && skel->skeleton()->scaleX == -1;
    Animations anim = Animations::Pickup;
    if (dx <= -0.1f)
        anim = mirrored ? Animations::DragRight : Animations::DragLeft;
    else if (dx >= 0.1f)
        anim = mirrored ? Animations::DragLeft : Animations::DragRight;
    PlayAnimation(anim, true, Direction::Neutral);
}

void BaseAnimalBehaviour::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (engine::SphereCollider* c = sphereCollider.Get()) {
        // A mirrored doll can have a negative scale, and the probe needs a positive radius.
        const float scale = std::abs(transform()->lossyScale().x);
        const engine::Vector3 at =
            transform()->position() + c->center * scale + engine::Vector3(0, -kProbeDrop, 0);
        const World* w = World::instance.Get();
        isGrounded = !engine::Physics::OverlapSphere(at, c->radius * scale,
                                                     w ? w->groundMask : engine::Physics::AllLayers)
                          .empty();
        // Drag applies on the ground only; in the air it would slow a thrown or falling doll.
        if (body) body->drag = isGrounded ? moveDrag : 0;
    }
    switch (state) {
        case AnimalState::Dragging:
            FollowFinger();
            break;
        case AnimalState::GetBackUp: {
            engine::Vector3 p = transform()->position();
            // Only the depth is corrected, so a thrown doll keeps its fall and its sideways
            // flight.
            const float z = engine::Mathf::Clamp(p.z, -5.5f, 1.85f);
            if (z != p.z && body) body->SetPosition({p.x, p.y, z});
            break;
        }
        case AnimalState::Walking: {
            engine::Vector3 p = transform()->position();
            // The destination's second value is used as depth here. Height is left out, so the
            // push is level, and normalizing gives it the same strength at any distance.
            const engine::Vector3 dir =
                engine::Vector3(destination.x - p.x, 0, destination.y - p.z).Normalized();
            lastPos = {p.x, p.y};
            if (body && isGrounded) body->AddForce(dir * runForce);
            // From here on Update may take a halt as the end of the walk.
            walkPushed = true;
            const float z = ClampWalkDepth(p.x, p.z);
            if (z != p.z && body) body->SetPosition({p.x, p.y, z});
            break;
        }
        default:
            break;
    }
    if (body) lastZ = body->position().z;
}

// ---------------------------------------------------------------- contacts and triggers

void BaseAnimalBehaviour::OnCollisionStay(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (state == AnimalState::GetBackUp && other->CompareTag("Bottom")) {
        // Entering Walking also clears interact_type, so the MoveToDanceFloor call below no longer
        // refuses a doll that was just dropped.
        SetState(AnimalState::Walking);
        PlayDollSound(Sounds::AnimalDrop, 1, true, transform()->position().x);
        SpawnPuff();
        if (BlackLightOn()) MoveToDanceFloor();
        return;
    }
    // A walker held almost still by what it touches starts its walk again with a new destination.
    if (state == AnimalState::Walking && rb && rb->velocity().Magnitude() <= kRetargetSpeed) {
        checkForObjectsInPath = true;
        SetState(AnimalState::Walking);
    }
}

void BaseAnimalBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    const bool sameKind = other->tag == gameObject()->tag;
    // Stands before the timer test, so a doll that falls onto another makes a puff even while
    // bumps are ignored.
    if (state == AnimalState::GetBackUp && sameKind) SpawnPuff();
    if (ignoreCollisionTimer > 0) return;
    if (other->CompareTag("Bounds") && state == AnimalState::Walking) {
        // Entering Walking again draws another destination, so the doll does not keep pushing
        // against the boundary.
        SetState(AnimalState::Walking);
        return;
    }
    // Talks start only where both dolls can be seen.
    if (!sameKind || !World::ObjectIsInCameraView(gameObject()) || !World::ObjectIsInCameraView(other))
        return;
    BaseAnimalBehaviour* otherDoll = other->GetComponent<BaseAnimalBehaviour>();
    auto idle = [](AnimalState s) { return s == AnimalState::Walking || s == AnimalState::Waiting; };
    // Both dolls can get a callback for the same bump. Once the first has started the talk both
    // are in Talking, so the second stops here and makes no second dialog.
    if (!otherDoll || !idle(state) || !idle(otherDoll->state)) return;
    // Measured from world right: a partner straight to the right gives 0, one to the left 180, and
    // one directly above or behind 90.
    const float angle =
        AngleDeg(other->transform()->position() - transform()->position(), engine::Vector3::Right());
    BeginCommunication(this, otherDoll, angle);
}

void BaseAnimalBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (other && other->CompareTag("NoStanding")) ignoreCollisionTimer = ignoreCollisionTime * 0.5f;
}

void BaseAnimalBehaviour::OnTriggerStay(engine::Collider* other) {
    // Dolls may cross such a zone but not rest in it: one that waits there is sent walking again,
    // with its bump timer cleared.
    if (other && other->CompareTag("NoStanding") && state == AnimalState::Waiting) {
        ignoreCollisionTimer = 0;
        SetState(AnimalState::Walking);
    }
}

void BaseAnimalBehaviour::OnTriggerExit(engine::Collider* other) {
    // Leaving the zone makes bumps count again at once, even if a talk had set a longer time.
    if (other && other->CompareTag("NoStanding")) ignoreCollisionTimer = 0;
}

}  // namespace game
