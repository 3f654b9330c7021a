#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sorting_group.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/animal_data.h"
#include "world/animal_dialog.h"
#include "world/i_touchable.h"
#include "world/skelly_animations_controller.h"

namespace game {

class AnimationListBase;
class CoolDownTimer;
class MindBubble;
class ToyBase;

// Something that dances under the black light.
class IDanceable {
public:
    virtual ~IDanceable() = default;
    virtual void DancingStateUpdate() = 0;
    virtual void DancingStateStart() = 0;
    virtual void DancingStateEnd() = 0;
};

// The living character of the room: a physics-driven actor that walks on the floor towards
// chosen points and furniture, waits, talks to a doll it bumps into, is picked up, dragged and
// thrown with one finger, lands and gets back up, sits in furniture (the furniture drives it
// then), shows affection once after coming out of a ball, drops coins while waiting, and dances
// under the black light. DollBehaviour supplies the doll-specific parts.
//
// The room floor maps depth to height: y = z / 2.7475.
//
// When things run (main thread only): Awake saves the collider size; the house controller calls
// Init/InitStart right after creating the doll; Update runs the dialog, the edge pan, the state
// work and the walk arrival; FixedUpdate the ground probe, the drag follow and the walk force;
// the collision and trigger handlers run inside the fixed step; OnTouch from the house input.
class BaseAnimalBehaviour : public engine::Component, public ITouchable, public IDanceable {
public:
    // Published so that other parts can read it (the room floor mapping).
    static constexpr float kDepthPerHeight = 2.7475f;

    AnimalState state = AnimalState::None;  // use SetState to run enter/leave actions
    InteractionTypes interact_type = InteractionTypes::None;
    engine::Handle<engine::CircleCollider2D> touchableCollider;
    float trashTimeMin = 20;
    float trashTimeMax = 40;
    float trashTimer = 0;
    float maxThrowVelocity = 12;
    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    float moveForce = 1;
    float moveDrag = 5;
    bool isGrounded = false;
    float walkStuckSpeedThreshold = 0;
    float walkStuckTimeout = 0;
    float walkingTime = 0;
    float walkingDistance = 0;
    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<ToyBase> activeToy;
    engine::PhysicsMaterial pMat;
    std::shared_ptr<SkellyAnimationsController> animController;
    engine::Handle<AnimationListBase> baseAnimList;
    engine::Handle<engine::SphereCollider> sphereCollider;
    engine::Vector2 destination;
    engine::Vector2 customDestination;
    engine::Vector2 start;
    engine::Vector2 lastPos;
    engine::Handle<ToyBase> targetFurniture;
    float timer = 0;
    float waitTime = 0;
    float defaultMass = 1;
    engine::Handle<CoolDownTimer> coolDownTimer;
    float ignoreCollisionTimer = 10;
    float ignoreCollisionTime = 10;
    std::shared_ptr<KelvTouch> touch;
    engine::Handle<MindBubble> mindBubble;
    std::unique_ptr<AnimalData> animalData;
    int initAs = 0;
    DollLifeTypes lifeType = DollLifeTypes::Adult;
    bool forceInit = false;
    float affectionTime = 2;
    float affectionTimer = 0;
    float jumpHeight = 1.5f;
    float jumpTime = 0;
    float lastZ = 0;
    engine::Handle<ToyBase> toy;
    float runForce = 0;
    engine::Handle<engine::SortingGroup> sortingGroup;
    JumpState jumpState = JumpState::Neutral;
    engine::TrackEntryPtr trackEntry;
    bool checkForObjectsInPath = false;
    float minCommunicateAngle = 30;
    float maxCommunicateAngle = 150;
    std::unique_ptr<AnimalDialog> dialog;
    std::string dragDirection;
    float colliderRadius = 0;
    engine::Vector3 colliderCenter;
    bool jumpSetup = false;
    engine::Vector3 jumpStartPos;
    // Set when Init found no skin of the chosen name: the doll's object is being destroyed and
    // its start sequence stopped (the house controller must not register such a doll).
    bool initFailed = false;

    // ---- used by the house controller, the camera, furniture and the black light ----
    void Init(const AnimalData& data);
    void InitStart();
    virtual void ForceInit();
    virtual std::string ChooseSkin();
    void SetState(AnimalState newState);
    AnimalState State() const { return state; }
    void SelectRandomState(const std::vector<AnimalState>& states);
    bool CanInteract() const;
    bool CanUseObject(engine::GameObject* obj);
    void UseToy(ToyBase* piece);
    void DisableRagdoll();
    void EnableRagdoll();
    void EnableCollision(bool enable);
    void PerformJump(engine::Vector3 startPos, engine::Vector3 targetPos,
                     const std::function<void()>& onFinish);
    bool MoveToDanceFloor();
    // The base cannot play: it logs an error and returns none.
    virtual engine::TrackEntryPtr PlayAnimation(Animations anim, bool loop, Direction dir,
                                                bool sequence = false, bool isInToy = false);
    // Drops a coin (both false from the waiting state).
    void CreateTrash(bool forcePoop, bool forceCoin);
    static void BeginCommunication(BaseAnimalBehaviour* animal1, BaseAnimalBehaviour* animal2, float angle);

    void OnTouch(std::shared_ptr<KelvTouch> touch) override;
    void DancingStateUpdate() override {}
    void DancingStateStart() override {}
    void DancingStateEnd() override {}
    virtual void ExtraActionsUpdate() {}
    virtual void PlayDraggingAnimations();

    void Awake() override;
    // A talk this doll holds ends with it: the partner, still talking, walks on.
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // ---- room rules, published for the room and its tests ----
    // The walking depth clamp of the room at x (pool band, ramp, bed band, the rest).
    static float ClampWalkDepth(float x, float depth);
    // Where a dragged doll goes for the finger's world point: (x, y, depth), clamped to the room
    // (roomWidthLeft/Right of the house controller, 20 each without one).
    static engine::Vector3 DragTarget(engine::Vector2 fingerWorld);
    // The current movement track record (track 0 of the controller), or null without one.
    SkellyTrack* MovementTrack();

protected:
    static bool BlackLightOn();
    // A copy of the landing puff (night or day) at the doll's position.
    void SpawnPuff();

private:
    void EnterState(AnimalState s);
    void LeaveState(AnimalState s);
    void HandleStates();
    void FollowFinger();
    void RecreateBody();
    // A fixed step has pushed the current walk: before that the body's speed says nothing (a walk
    // begun in a contact or trigger callback would read as arrived in the same frame).
    bool walkPushed = false;
    // Colliders of the furniture that ignore the doll while it gets back up.
    std::vector<engine::Handle<engine::Collider>> ignoredToyColliders;
};

}  // namespace game
