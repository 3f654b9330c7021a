#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/furniture/skeleton_listener.h"
#include "world/i_touchable.h"
#include "world/skelly_animations_controller.h"
#include "world/sounds_fx.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
struct Collision;
}  // namespace engine

namespace game {

class DollAnimList;
class DollBehaviour;
class HoverFeedback;

enum class ToyState { Empty = 0, Equipping, Equipped, Removing, Removed };

// How the current doll got in: placed at once, or jumping from where it was.
enum class EquipType { Auto = 0, Force };

// Which piece a seat is; its name is the label of the "Furniture" / "Use Count" event.
enum class FurnitureType {
    Sofa = 0,
    Drums,
    Guitar,
    FoosballTable,
    Bed,
    Fridge,
    KitchenTable,
    LoungeChairs,
    VanityTable,
    Pool,
    Slide,
    Closet,
    SwingChair,
    Arcade,
};
inline constexpr int kFurnitureTypeCount = 14;
// "Sofa", "Drums", ... ("" outside the enumeration).
const char* FurnitureTypeName(FurnitureType type);

// A seat of the room that one doll at a time uses: the common base of every piece of furniture.
// It decides whether a doll may get in, moves it in (a jump for a doll that was dropped or thrown,
// a snap for one that walked in), holds it while the piece plays, moves it out and hands it back to
// the doll's own behaviour with a cool-down. Pieces override the protocol steps below and, as a
// rule, call the base step first.
//
// States: Empty -> (EquipToy) Equipping (jump in) or straight to Equipped -> Removing (jump out)
// -> Removed (EndRemove) -> Empty one frame later. Nothing is saved: every room load starts empty.
//
// Hooks (main thread): Awake sets Empty; Start checks the scene data (a seat without its hover
// feedback has no hover gate, with a warning); Update runs the jump in, the stay, the jump out and
// the step back to Empty, and releases the seat when its doll is gone; the trigger and contact
// handlers take a doll walking or falling into the piece; OnDisable puts a seated doll at its leave
// point. Skeleton event and completion handlers run inside the skeleton's update.
class ToyBase : public engine::Component, public ITouchable {
public:
    static constexpr float kMinLeaveDepth = -4;
    static constexpr float kInteractFxHeight = 1.6f;
    static constexpr float kSkipFrameTime = 0.1f;

    FurnitureType furnitureType = FurnitureType::Sofa;
    engine::Handle<engine::Transform> toySnapPosition;  // the seat point
    float timeInToy = 5;
    float endUnequipPosZ = 1.5f;  // upper bound of the leave point's depth
    ToyState state = ToyState::Empty;
    EquipType equipType = EquipType::Auto;
    float equipedTimer = 0;
    engine::Vector3 beginPos;  // where the leaving jump lands
    engine::Handle<DollBehaviour> animal;
    engine::Handle<engine::GameObject> animalObject;
    engine::Handle<HoverFeedback> hoverFeedback;
    engine::Handle<engine::Transform> customDest;  // set: the doll walks there after leaving
    std::vector<engine::SkeletonEvent> events;  // of the animation whose loop the piece drives
    engine::Handle<engine::SkeletonAnimation> skeAnim;
    bool isHandlingAnimEvents = false;

    // ---- the protocol ----
    // True when the doll is now in the piece; a refusal changes nothing.
    virtual bool EquipToy(DollBehaviour* doll, bool addCoin, bool snapToPos);
    virtual void BeginEquip(engine::GameObject* obj);
    virtual void JumpEnded() {}
    virtual void EndEquip();
    virtual void BeginRemove();
    virtual void EndRemove();
    virtual void EquipedUpdate();
    virtual void RemovedUpdate();
    // The piece's own play; the base has none (a not-implemented error).
    virtual void BeginToyAnimation();
    virtual void StopToyAnimation();
    // A touch on the piece or on its seated doll: the interaction effect above the doll.
    void OnTouch(std::shared_ptr<KelvTouch> touch) override;
    // A collider entered the piece's trigger volume (or touched it).
    virtual void TriggerEnter(engine::Collider* other);
    virtual void TriggerStay(engine::Collider*) {}
    virtual void HandleAnimationEvents(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
    virtual void OnAnimationComplete(engine::TrackEntry&) {}
    void SetEmpty() { state = ToyState::Empty; }

    // ---- skeletal event loops ----
    // Collects the events of the animation on track 0 of the skeleton, in timeline order.
    void ForceUpdateEvents(engine::SkeletonAnimation* skeleton);
    // Collects them and subscribes HandleAnimationEvents to the skeleton's events.
    void StartHandlingLoopEvents(engine::SkeletonAnimation* skeleton);
    // Unsubscribes HandleAnimationEvents.
    void StopHandlingAnimationEvents();
    const engine::SkeletonEvent* GetEvent(const std::string& eventName) const;
    // Moves the entry to the collected event's time (+0.1 s with skipFrame) and poses skeAnim at
    // once; a missing event logs "Event <name> not found!" and changes nothing.
    void PlayAnimationFromEventPosition(const std::string& eventName, engine::TrackEntry* trackEntry,
                                        bool skipFrame = false);

    // ---- hooks ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider* other) override { TriggerEnter(other); }
    void OnTriggerStay(engine::Collider* other) override { TriggerStay(other); }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

protected:
    // The seat was freed because its doll went away mid-use: the piece undoes its own play
    // (music, hidden sprites, tags). The base has nothing to undo.
    virtual void LostDoll() {}
    // The seated doll's parts (null without a doll).
    DollBehaviour* Doll() const;
    engine::SkeletonAnimation* DollSkeleton() const;
    SkellyAnimationsController* DollController() const;
    DollAnimList* DollLists() const;
    // The doll plays entry `index` of one of its animation lists (null when it cannot).
    engine::TrackEntryPtr PlayDollAnim(const WeightedAnimList& list, int index, bool loop, Direction dir);
    // The 2D collider on the hover feedback's object: the drop target.
    void SetHoverCollider(bool enabled);
    void SetCanHover(bool value);
    // A sound of the piece, positional at its x.
    void PlayPieceSound(SoundsFX sound, float volume = 1, float delay = 0, bool positional = true);
    engine::Vector3 SnapPosition() const;
    // The doll pinned to the seat point (position and rotation).
    void PinDoll();

private:
    // The doll went away while it used the piece (the room was cleared): the seat is free again.
    void ReleaseLostDoll();
    SkeletonListener animationEvents_;
};

}  // namespace game
