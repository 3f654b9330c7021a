/*
 * Assembles the doll template. DollPrefab returns a prefab whose build callback puts one doll
 * together on the object it is given. The callback adds the skeleton, body, colliders, lists,
 * timer, bubble and shadow first and DollBehaviour last, because the behaviour is then handed
 * pointers to the parts made before it. FillLists supplies the weighted animation names, and the
 * constants at the top supply the tuning numbers copied into the behaviour.
 */
#include "world/doll_prefab.h"

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "world/cool_down_timer.h"
#include "world/doll_anim_list.h"
#include "world/doll_behaviour.h"
#include "world/mind_bubble.h"
#include "world/shadow.h"

namespace game {

namespace {

// The doll's scene values, in one place.
constexpr float kRadius = 0.45f;       // sphere collider; the body stands on the floor below it
// With kTouchHeight the circle reaches from 0.05 below the feet (0.7 - 0.75) to 1.45 above them,
// so changing one of the two moves both edges.
constexpr float kTouchRadius = 0.75f;  // the finger's target around the drawn body
constexpr float kTouchHeight = 0.7f;   // centre of the touch circle above the feet
constexpr float kFriction = 0.5f;      // with the floor's 0.6 the pair gets 0.55 > tan 20°: no sliding
constexpr float kMoveForce = 24;  // with the drag: about 2.8 units per second, little drift down the slope
constexpr float kMoveDrag = 10;
// Bounds of the random wait before a coin. CreateTrash draws a new wait from this range on each
// call, whether or not a coin is dropped.
constexpr float kTrashTimeMin = 30;
constexpr float kTrashTimeMax = 60;
constexpr float kWalkStuckSpeedThreshold = 0.1f;  // progress needed in each timeout
constexpr float kWalkStuckTimeout = 1.5f;
constexpr float kJumpHeight = 1.5f;
constexpr float kIgnoreCollisionTime = 10;
constexpr float kAffectionTime = 2;
constexpr float kMaxThrowVelocity = 12;
constexpr const char* kWaterSlot = "water";

// Turns the braced entries into a vector, so an assignment in FillLists replaces the whole list
// and does not append to it.
std::vector<WeightedAsset> Refs(std::initializer_list<WeightedAsset> list) { return list; }
// An entry gets weight 1 and inToy true unless the caller says otherwise; idle03 is the one entry
// below that passes false.
WeightedAsset W(const char* name, int weight = 1, bool inToy = true) { return {{name}, weight, inToy}; }

void FillLists(DollAnimList& l) {
    l.BodyWalkRefs = Refs({W("walk01"), W("walk02")});  // entry 1: the custom walk
    l.BodyPickupRefs = Refs({W("pickup")});
    l.bodyDragLeftRefs = Refs({W("dragLeft")});
    l.bodyDragRightRefs = Refs({W("dragRight")});
    // Weights count relative to their list's sum, here 6: in a proportional draw idle01 comes up 3
    // times in 6, idle02 twice and idle03 once.
    l.BodyIdleRefs = Refs({W("idle01", 3), W("idle02", 2), W("idle03", 1, false)});
    // The sum here is 7, so the same reading gives danceJump03 one dance in seven.
    l.BodyDanceRefs = Refs({W("dance01", 3), W("dance02", 3), W("danceJump03", 1)});
    l.BodyDanceFailRefs = Refs({W("danceFail01")});
    l.BodyTalkRefs = Refs({W("talk01", 2), W("talk02", 1)});
    l.BodyListenRefs = Refs({W("listen01")});
    l.SofaBeginRefs = Refs({W("objectSofa"), W("objectSofaPhone"), W("objectSofaNap")});
    l.LoungeChairsRefs =
        Refs({W("objectLoungeChair"), W("objectLoungeChairPhone"), W("objectLoungeChairMagazine")});
    l.DrumsRefs = Refs({W("objectDrums")});
    l.GuitarRefs = Refs({W("objectGuitar")});
    l.BedRefs = Refs({W("objectBed")});
    l.KitchenTableRefs = Refs({W("objectTable"), W("objectFridge"), W("objectFridge2")});
    l.VanityTableRefs = Refs({W("objectVanityTable")});
    l.PoolRefs = Refs({W("objectPool")});
    l.SlideRefs = Refs({W("objectSlide")});
    l.ClosetRefs = Refs({W("objectCloset")});
    l.SwingChairRefs = Refs({W("objectSwingChair")});
    l.ArcadeRefs = Refs({W("objectArcade01"), W("objectArcade02")});
}

}  // namespace

engine::Prefab DollPrefab() {
    engine::Prefab prefab;
    prefab.name = "Doll";
    // The callback captures nothing, so it stays valid after DollPrefab has returned and can run
    // once for each doll built.
    prefab.build = [](engine::GameObject& go) {
        go.tag = "Doll";  // the black light tints dolls with its doll colours
        auto* skeleton = go.AddComponent<engine::SkeletonAnimation>();  // data and skin: the doll's Init
        auto* group = go.AddComponent<engine::SortingGroup>();

        auto* body = go.AddComponent<engine::Rigidbody>();
        body->mass = 1;
        body->angularDrag = 0;
        // Without the freeze the sphere collider could roll and tip the drawn doll over; friction
        // alone does not keep it upright.
        body->SetFreezeRotation(true);
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;

        auto* sphere = go.AddComponent<engine::SphereCollider>();
        sphere->radius = kRadius;
        // Raised by its own radius, the sphere spans heights 0 to 0.9 and touches the floor
        // exactly at the object's origin, the doll's feet.
        sphere->center = {0, kRadius, 0};
        sphere->material.dynamicFriction = kFriction;
        sphere->material.staticFriction = kFriction;
        sphere->material.bounciness = 0;

        auto* touchCircle = go.AddComponent<engine::CircleCollider2D>();
        touchCircle->SetRadius(kTouchRadius);
        touchCircle->SetOffset({0, kTouchHeight});

        auto* lists = go.AddComponent<DollAnimList>();
        FillLists(*lists);
        auto* coolDown = go.AddComponent<CoolDownTimer>();
        MindBubble* bubble = BuildMindBubble(go.transform());

        // The floor shadow leaves for the room's parent when it starts and follows the doll.
        engine::GameObject* shadow = engine::GameObject::Create("Shadow", go.transform());
        auto* shadowSprite = shadow->AddComponent<engine::SpriteRenderer>();
        shadowSprite->sprite = engine::Sprites::Get("Room/DollShadow");
        // Black at quarter opacity, then squashed to about a quarter of its width (0.22 against
        // 0.9), so the sprite looks like it lies flat on the floor.
        shadowSprite->color = engine::Color{0, 0, 0, 0.25f};
        shadow->transform()->SetLocalScale({0.9f, 0.22f, 1});
        // The explicit target keeps the link to the doll once the shadow is no longer its child.
        shadow->AddComponent<Shadow>()->target = go.transform();

        // The fields are filled after AddComponent returns, so code that the behaviour runs inside
        // that call would still see the default values.
        auto* doll = go.AddComponent<DollBehaviour>();
        doll->skeletonAnimation = skeleton;
        doll->sortingGroup = group;
        doll->rb = body;
        doll->sphereCollider = sphere;
        // Taken after friction and bounciness were set above, so pMat starts with those values.
        doll->pMat = sphere->material;
        doll->touchableCollider = touchCircle;
        // One component serves both fields, the base behaviour's and the one typed DollAnimList.
        // Replace them together, or the doll would read from two different sets of lists.
        doll->baseAnimList = lists;
        doll->dollAnimList = lists;
        doll->coolDownTimer = coolDown;
        doll->mindBubble = bubble;
        doll->trashTimeMin = kTrashTimeMin;
        doll->trashTimeMax = kTrashTimeMax;
        doll->maxThrowVelocity = kMaxThrowVelocity;
        doll->moveForce = kMoveForce;
        doll->moveDrag = kMoveDrag;
        doll->walkStuckSpeedThreshold = kWalkStuckSpeedThreshold;
        doll->walkStuckTimeout = kWalkStuckTimeout;
        doll->jumpHeight = kJumpHeight;
        doll->ignoreCollisionTime = kIgnoreCollisionTime;
        doll->affectionTime = kAffectionTime;
        doll->waterSlotName = kWaterSlot;
    };
    return prefab;
}

}  // namespace game
