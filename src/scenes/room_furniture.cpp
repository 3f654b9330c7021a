#include "scenes/room_furniture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "progression/items_display.h"
#include "world/lights/disco_light_pulsate.h"
#include "world/furniture/collideable.h"
#include "world/furniture/collision_detector.h"
#include "world/furniture/furniture_animation_table.h"
#include "world/furniture/fridge_custom_hover_check.h"
#include "world/furniture/furniture_arcade.h"
#include "world/furniture/furniture_bed.h"
#include "world/furniture/furniture_closet.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_foosball_table.h"
#include "world/furniture/furniture_fridge.h"
#include "world/furniture/furniture_guitar.h"
#include "world/furniture/furniture_kitchen_table.h"
#include "world/furniture/furniture_lounge_chairs.h"
#include "world/furniture/furniture_pool.h"
#include "world/furniture/furniture_slide.h"
#include "world/furniture/furniture_sofa.h"
#include "world/furniture/furniture_swing_chair.h"
#include "world/furniture/furniture_vanity_table.h"
#include "world/furniture/toy_base.h"
#include "world/animation_curves_prefab.h"
#include "world/visual/hover_feedback.h"
#include "world/visual/lerp_scale.h"
#include "world/visual/scale_by_z.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The room floor rises towards the back: y = z / 2.7475.
constexpr float kFloorSlope = 1 / 2.7475f;
constexpr float kPixelsPerUnit = 100;
// The drop areas in world y: from above the floor's coins up to above the pieces.
constexpr float kDropAreaBottom = 0.9f;
constexpr float kDropAreaTop = 2.4f;
constexpr float kDropAreaAbove = 0.6f;

// A named placeholder sprite `w` x `h` units standing on its bottom edge.
engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& name, float w, float h) {
    const std::string path = "Room/Furniture/" + name;
    engine::Sprites::Register(path, static_cast<int>(w * kPixelsPerUnit), static_cast<int>(h * kPixelsPerUnit),
                              kPixelsPerUnit, {0.5f, 0});
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get(path);
    return sprite;
}

GameObject* Child(const std::string& name, Transform* parent, Vector3 local) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

engine::SkeletonAnimation* AddSkeleton(GameObject* go, const char* data, const char* idle) {
    auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataName = data;
    skeleton->animationName = idle;
    skeleton->loop = true;
    return skeleton;
}

// The curve table the pieces breathe by (set while the room's furniture is built).
engine::Handle<GameObject> breathCurves;
int breaths = 0;
constexpr float kBreathAmplitude = 0.015f;
constexpr float kBreathRate = 0.4f;  // breaths per second

struct Look {
    float width = 2.2f, height = 1.4f;  // the piece's sprite
    Vector3 seat{0, 0.25f, -0.1f};      // the seat point, a little in front so the doll draws over the piece
    const char* sprite = nullptr;       // the sprite's name (the piece's own when none)
    float dropFrom = kDropAreaBottom;   // world y where the drop area begins (above what stands in front)
};

// One piece standing on the floor at (x, z): its sprite under a depth-scaled visual root, the seat
// point, a solid "Toy" body, the drop area (a 2D box with its hover feedback and Collideable) and a
// trigger volume that takes dolls walking in.
template <class Piece>
Piece* BuildPiece(const std::string& name, FurnitureType type, float x, float z, Transform* parent,
                  const Look& look = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition({x, z * kFloorSlope, z});
    auto* piece = go->AddComponent<Piece>();
    piece->furnitureType = type;

    GameObject* visual = Child("Visual", go->transform(), {0, 0, 0});
    auto* depthScale = visual->AddComponent<ScaleByZ>();
    // The piece breathes a little on top of its depth scale (each at its own pace).
    GameObject* picture = Child("Sprite", visual->transform(), {0, 0, 0});
    AddSprite(picture, look.sprite ? look.sprite : name, look.width, look.height);
    auto* breath = picture->AddComponent<LerpScale>();
    breath->lerpState = LerpState::LoopToCurve;
    breath->animationCurvePrefab = breathCurves;
    breath->curve = AnimationCurves::Spring;
    breath->amplitude = kBreathAmplitude;
    breath->animationSpeed = kBreathRate * (1 + 0.07f * static_cast<float>(breaths++ % 5));

    piece->toySnapPosition = Child("SnapPoint", go->transform(), look.seat)->transform();

    GameObject* body = Child("ToyCollider", go->transform(), {0, 0, 0});
    body->tag = "Toy";
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->size = {look.width * 0.8f, 0.6f, 1};
    box->center = {0, 0.3f, 0.2f};

    GameObject* target = Child("DropTarget", visual->transform(), {0, 0, 0});
    target->tag = "Collideable";
    // Over the piece, where a doll is let go onto it: clear of the coins lying on the floor (none
    // stands above y 0.6), and reaching up to where the carried doll (half a unit under the finger)
    // overlaps it, so the piece grows under the doll that would drop into it.
    const float rootY = z * kFloorSlope;
    const float bottom = look.dropFrom - rootY;
    const float top = std::max({look.height + kDropAreaAbove, kDropAreaTop - rootY,
                                bottom + kDropAreaTop - kDropAreaBottom});
    auto* area = target->AddComponent<engine::BoxCollider2D>();
    area->SetSize({look.width + 0.3f, top - bottom});
    area->SetOffset({0, (top + bottom) / 2});
    target->AddComponent<Collideable>()->toy = piece;
    auto* hover = target->AddComponent<HoverFeedback>();
    hover->scaleByZ = depthScale;
    piece->hoverFeedback = hover;

    GameObject* volume = Child("TriggerVolume", go->transform(), {0, 0.4f, -0.6f});
    auto* trigger = volume->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {look.width * 0.6f, 0.8f, 0.5f};
    volume->AddComponent<CollisionDetector>()->toy = piece;
    return piece;
}

// The eight single-seat pieces, left to right, with what each of them shows of its own.
std::vector<ToyBase*> BuildSingleSeatPieces(Transform* parent) {
    std::vector<ToyBase*> pieces;

    auto* bed = BuildPiece<FurnitureBed>("Bed", FurnitureType::Bed, -24, -0.5f, parent, {2.8f, 1.1f, {0, 0.3f, -0.1f}});
    GameObject* covers = Child("Covers", bed->transform(), {0.65f, 0.75f, -0.2f});
    bed->bedObjects.emplace_back(AddSprite(covers, "BedCovers", 1.3f, 0.3f));
    pieces.push_back(bed);

    auto* closet = BuildPiece<FurnitureCloset>("Closet", FurnitureType::Closet, -20, 0.5f, parent,
                                               {2.0f, 2.4f, {0, 0.1f, -0.3f}});
    closet->closetSkeAnim = AddSkeleton(Child("ClosetDoors", closet->transform(), {0, 1.2f, -0.05f}),
                                        kClosetSkeleton, FurnitureCloset::kClosetIdle);
    pieces.push_back(closet);

    auto* vanity = BuildPiece<FurnitureVanityTable>("VanityTable", FurnitureType::VanityTable, -16, 0.3f, parent,
                                                    {2.0f, 1.6f, {0, 0.1f, -0.1f}});
    GameObject* box = Child("MakeUpBox", vanity->transform(), {0.6f, 1.0f, -0.3f});
    AddSprite(box, "MakeUpBox", 0.4f, 0.25f);
    vanity->makeUpContainer = box;
    vanity->vanityObjects = {vanity->transform()->Find("Visual/Sprite")->gameObject(), box};
    pieces.push_back(vanity);

    auto* guitar = BuildPiece<FurnitureGuitar>("Guitar", FurnitureType::Guitar, -8, -0.5f, parent,
                                               {1.6f, 1.2f, {0, 0.15f, -0.1f}});
    GameObject* standing = Child("GuitarStand", guitar->transform(), {0.5f, 0, -0.2f});
    guitar->spriteRenderer = AddSprite(standing, "GuitarStand", 0.5f, 1.3f);
    auto* pick = Child("GuitarCollider", guitar->transform(), {0, 0.5f, 0})->AddComponent<engine::SphereCollider>();
    pick->radius = 0.4f;
    pick->SetEnabled(false);
    guitar->sphereCollider = pick;
    pieces.push_back(guitar);

    auto* drums = BuildPiece<FurnitureDrums>("Drums", FurnitureType::Drums, -4, 0.5f, parent,
                                             {2.2f, 1.4f, {0, 0.2f, -0.1f}});
    drums->skeAnim = AddSkeleton(Child("DrumKit", drums->transform(), {0.7f, 0.6f, -0.3f}), kDrumKitSkeleton,
                                 FurnitureDrums::kIdleAnimation);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* light = Child("DiscoLight", drums->transform(), {side * 0.9f, 1.9f, -0.05f});
        light->tag = "Light";  // it shines under the black light, it is not tinted
        // Unseen until a doll plays: the pulse brings it up, and it goes back to unseen.
        const engine::Color unseen(1, 0.45f, 0.9f, 0);
        AddSprite(light, "DiscoLight", 0.35f, 0.35f)->color = unseen;
        auto* pulse = light->AddComponent<DiscoLightPulsate>();
        pulse->startValue = unseen;
        pulse->SetEnabled(false);
        drums->discoLights.emplace_back(pulse);
    }
    pieces.push_back(drums);

    auto* arcade = BuildPiece<FurnitureArcade>("Arcade", FurnitureType::Arcade, 8, 0.5f, parent,
                                               {1.4f, 2.2f, {0, 0.1f, -0.4f}});
    arcade->arcadeSkeAnim = AddSkeleton(Child("ArcadeScreen", arcade->transform(), {0, 1.6f, -0.05f}),
                                        kArcadeSkeleton, FurnitureArcade::kMachineIdle);
    pieces.push_back(arcade);

    auto* swing = BuildPiece<FurnitureSwingChair>("SwingChair", FurnitureType::SwingChair, 11.5f, -0.3f, parent,
                                                  {1.6f, 2.2f, {0, 0.6f, -0.1f}});
    GameObject* seat = Child("SwingSeat", swing->transform(), {0, 0.6f, -0.15f});
    swing->spriteRenderer = AddSprite(seat, "SwingSeat", 0.9f, 0.5f);
    pieces.push_back(swing);

    auto* slide = BuildPiece<FurnitureSlide>("Slide", FurnitureType::Slide, 15.5f, 0.8f, parent,
                                             {2.6f, 1.8f, {-1.2f, 0.05f, -0.1f}});
    slide->fakeSnapPos = Child("OnTheSlide", slide->transform(), {0.6f, 1.3f, -0.1f});
    slide->wingSkeAnim = AddSkeleton(Child("SlideWing", slide->transform(), {0.9f, 1.6f, -0.05f}), kSlideWingSkeleton,
                                     FurnitureSlide::kWingIdle);
    slide->floatieSkeAnim = AddSkeleton(Child("PoolFloat", slide->transform(), {-1.6f, 0.1f, -0.3f}),
                                        kSlideFloatSkeleton, FurnitureSlide::kFloatIdle);
    slide->slideTransf = Child("SlideRail", slide->transform(), {0, 0.6f, 0})->transform();
    pieces.push_back(slide);
    return pieces;
}


// ---- the two-seat pieces and the kitchen ----

// The 2D box of a piece's drop area (its hover feedback's object).
engine::BoxCollider2D* DropArea(const ToyBase* piece) {
    const HoverFeedback* hover = piece->hoverFeedback.Get();
    return hover ? hover->GetComponent<engine::BoxCollider2D>() : nullptr;
}

template <class Seat>
void PairSeats(Seat* left, Seat* right, Transform* gameParent) {
    left->otherSide = right;
    right->otherSide = left;
    left->isLeftSide = true;
    right->isLeftSide = false;
    left->gameParent = right->gameParent = gameParent;
}

// Two seats of one piece, each with its own part of the picture and its own drop area, under one
// root object named `name` at (x, z).
template <class Seat>
std::pair<Seat*, Seat*> BuildSeats(const std::string& name, FurnitureType type, float x, float z, float spacing,
                                   Transform* parent, Transform* gameParent, const Look& look) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->SetPosition({x, z * kFloorSlope, z});
    Seat* left = BuildPiece<Seat>(name + "Left", type, x - spacing / 2, z, root->transform(), look);
    Seat* right = BuildPiece<Seat>(name + "Right", type, x + spacing / 2, z, root->transform(), look);
    PairSeats(left, right, gameParent);
    return {left, right};
}

// A second seat or side that shares the first one's picture, drop area and hover feedback (the
// kitchen's pieces pass a doll on between their two): its own seat point only.
template <class Seat>
Seat* BuildSharedSeat(const std::string& name, FurnitureType type, Seat* first, Vector3 seat) {
    GameObject* go = GameObject::Create(name, first->transform()->parent());
    go->transform()->SetPosition(first->transform()->position());
    auto* piece = go->AddComponent<Seat>();
    piece->furnitureType = type;
    piece->toySnapPosition = Child("SnapPoint", go->transform(), seat)->transform();
    piece->hoverFeedback = first->hoverFeedback;
    return piece;
}

std::vector<ToyBase*> BuildSofa(Transform* parent, Transform* gameParent) {
    auto [left, right] = BuildSeats<FurnitureSofa>("Sofa", FurnitureType::Sofa, -12, 0.5f, 1.5f, parent, gameParent,
                                                    {1.5f, 0.8f, {0, 0.35f, -0.1f}, "SofaSeat"});
    Transform* root = left->transform()->parent();
    auto* back = AddSprite(Child("SofaBack", root, {0, 0, 0.1f}), "SofaBack", 3.1f, 1.3f);
    // The lamp beside the sofa is a gift item of its own.
    auto* lamp = AddSprite(Child("Lamp", root->parent(), root->localPosition() + Vector3{-2.0f, 0, 0.05f}), "Lamp",
                           0.5f, 2.2f);
    for (FurnitureSofa* seat : {left, right}) {
        seat->sofaSpriteRenderer = back;
        seat->lampSpriteRenderer = lamp;
    }
    return {left, right};
}

std::vector<ToyBase*> BuildLoungeChairs(Transform* parent, Transform* gameParent) {
    auto [left, right] = BuildSeats<FurnitureLoungeChairs>("LoungeChairs", FurnitureType::LoungeChairs, 4, 1.2f, 2.4f,
                                                            parent, gameParent,
                                                            {1.3f, 1.1f, {0, 0.3f, -0.1f}, "LoungeChair"});
    Transform* root = left->transform()->parent();
    GameObject* table = Child("LoungeTable", root, {0, 0, 0.05f});
    AddSprite(table, "LoungeTable", 0.8f, 0.6f);
    auto* magazine = AddSkeleton(Child("Magazine", table->transform(), {0, 0.7f, -0.05f}), kMagazineSkeleton, "idle");
    for (FurnitureLoungeChairs* seat : {left, right}) {
        seat->chairObj = seat->transform()->Find("Visual/Sprite")->gameObject();
        seat->tableObjects = {table};
        seat->magazineAnim = magazine;
        seat->takeAnim = "take";
        seat->idleAnim = "idle";
    }
    return {left, right};
}

// The kitchen stands at the back, behind the bed: its drop areas begin above the bed's.
constexpr float kKitchenDepth = 3.2f;
constexpr float kBackRowDropFrom = kDropAreaTop + 0.05f;

std::vector<ToyBase*> BuildKitchen(Transform* parent, Transform* gameParent) {
    GameObject* root = GameObject::Create("Kitchen", parent);
    root->transform()->SetPosition({-24.5f, kKitchenDepth * kFloorSlope, kKitchenDepth});
    const float chairOffset = 0.95f;
    const Vector3 leftChairSeat{-chairOffset, 0.2f, -0.1f};
    const Vector3 rightChairSeat{chairOffset, 0.2f, -0.1f};

    auto* tableLeft = BuildPiece<FurnitureKitchenTable>(
        "KitchenTableLeft", FurnitureType::KitchenTable, -23.6f, kKitchenDepth, root->transform(),
        {1.4f, 0.9f, leftChairSeat, "KitchenTable", kBackRowDropFrom});
    auto* tableRight = BuildSharedSeat("KitchenTableRight", FurnitureType::KitchenTable, tableLeft, rightChairSeat);
    GameObject* tableSprite = tableLeft->transform()->Find("Visual/Sprite")->gameObject();

    auto* fridgeLeft = BuildPiece<FurnitureFridge>("FridgeLeft", FurnitureType::Fridge, -26.9f, kKitchenDepth,
                                                   root->transform(),
                                                   {1.1f, 2.2f, {0.75f, 0.05f, -0.1f}, "Fridge", kBackRowDropFrom});
    auto* fridgeRight = BuildSharedSeat("FridgeRight", FurnitureType::Fridge, fridgeLeft, {0.75f, 0.05f, -0.1f});
    auto* fridgeDoor =
        AddSkeleton(Child("FridgeDoor", fridgeLeft->transform(), {0, 1.2f, -0.05f}), kFridgeSkeleton, "idle");

    auto* check = root->AddComponent<FridgeCustomHoverCheck>();
    check->leftSideFurnitures = {tableLeft, fridgeLeft};
    check->rightSideFurnitures = {tableRight, fridgeRight};
    tableLeft->hoverFeedback->customHoverCheckObj = check;
    fridgeLeft->hoverFeedback->customHoverCheckObj = check;

    tableLeft->otherSide = tableRight;
    tableRight->otherSide = tableLeft;
    fridgeLeft->otherSide = fridgeRight;
    fridgeRight->otherSide = fridgeLeft;
    const std::initializer_list<KitchenFurniture*> all{tableLeft, tableRight, fridgeLeft, fridgeRight};
    for (KitchenFurniture* piece : all) {
        piece->gameParent = gameParent;
        piece->tableObj = tableSprite;
    }
    tableLeft->isLeftSide = fridgeLeft->isLeftSide = true;
    for (FurnitureFridge* side : {fridgeLeft, fridgeRight}) {
        const bool left = side == fridgeLeft;
        FurnitureKitchenTable* seat = left ? tableLeft : tableRight;
        GameObject* chair = Child(left ? "ChairLeft" : "ChairRight", root->transform(), {0, 0, 0});
        chair->transform()->SetPosition(seat->toySnapPosition->position() + Vector3{0, -0.2f, 0.15f});
        side->leftChair = AddSprite(chair, "KitchenChair", 0.6f, 0.9f);
        side->endTransf = seat->toySnapPosition;
        side->chairParent = chair->transform();
        side->fridgeAnim = fridgeDoor;
    }
    return {tableLeft, tableRight, fridgeLeft, fridgeRight};
}

// The pool, a gift item that widens the room to the right.
GameObject* BuildPool(Transform* parent, Transform* gameParent, std::vector<ToyBase*>& seats) {
    auto [left, right] = BuildSeats<FurniturePool>("Pool", FurnitureType::Pool, 24, 0.8f, 1.8f, parent, gameParent,
                                                   {1.6f, 0.5f, {0, 0.1f, -0.1f}, "PoolFloat"});
    Transform* root = left->transform()->parent();
    AddSprite(Child("PoolWater", root, {0, 0, 0.2f}), "PoolWater", 4.2f, 0.6f);
    for (FurniturePool* seat : {left, right}) seat->boxCollider2D = DropArea(seat);
    seats.insert(seats.end(), {left, right});
    return root->gameObject();
}

// The foosball table, the next gift item after the pool.
GameObject* BuildFoosballTable(Transform* parent, Transform* gameParent, std::vector<ToyBase*>& seats) {
    constexpr float x = 30;
    auto [left, right] = BuildSeats<FurnitureFoosballTable>("FoosballTable", FurnitureType::FoosballTable, x, 0.5f,
                                                            2.0f, parent, gameParent,
                                                            {0.9f, 0.6f, {0, 0.1f, -0.1f}, "FoosballStool"});
    Transform* root = left->transform()->parent();
    auto* table = AddSprite(Child("FoosballTableSprite", root, {0, 0, 0.05f}), "FoosballTable", 1.8f, 1.0f);
    for (FurnitureFoosballTable* seat : {left, right}) {
        seat->foosballTableRend = table;
        GameObject* colliderObject = Child("FoosballCollider", seat->transform(), {0, 0.5f, 0});
        auto* collider = colliderObject->AddComponent<engine::SphereCollider>();
        collider->radius = 0.4f;
        collider->SetEnabled(false);
        seat->customCollider = collider;
        // In front of the table, on the floor of the room it widens.
        seat->customDestination = {x - 3, -1.1f};
    }
    seats.insert(seats.end(), {left, right});
    return root->gameObject();
}

}  // namespace

const char* const kGiftOrder[kGiftItems] = {
    "Bench",        "Sofa",     "Drums",      "LoungeChairs",        "Guitar",
    "Lamp",         "Closet",   "Arcade",     "VanityTable",         "Bed",
    "SwingChair",   "Slide",    "ItemsDisplay/Pool", "Kitchen",      "ItemsDisplay/FoosballTable",
};

void BuildRoomFurniture(Transform* room, Transform* gameParent) {
    GameObject* curves = GameObject::Create("FurnitureCurves", room);
    // Spring: in and out once, smoothly.
    curves->AddComponent<AnimationCurvesPrefab>()->animationCurves = {
        engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}})};
    breathCurves = curves;
    breaths = 0;
    auto* display = GameObject::Create("ItemsDisplay", room)->AddComponent<ItemsDisplay>();
    // The pool and the foosball table widen the room to the right; they stand under the display.
    std::vector<ToyBase*> giftSeats;
    BuildPool(display->transform(), gameParent, giftSeats);
    BuildFoosballTable(display->transform(), gameParent, giftSeats);
    for (ToyBase* piece : giftSeats) display->furnitureObjects.emplace_back(piece);
    for (ToyBase* piece : BuildSingleSeatPieces(room)) display->furnitureObjects.emplace_back(piece);
    for (auto build : {BuildSofa, BuildLoungeChairs, BuildKitchen})
        for (ToyBase* piece : build(room, gameParent)) display->furnitureObjects.emplace_back(piece);
    display->furnitureObjects.emplace_back(
        BuildPiece<ToyBase>("Bench", FurnitureType::Sofa, 0, 1.5f, room, {2.0f, 0.8f, {0, 0.4f, -0.1f}}));
    breathCurves.Reset();

    // The gift order: the first gifts stand near the middle of the first room width, later ones
    // further out; the shaped looks by index fit the pieces (a tall rack for the closet, vanity
    // table and swing chair, big boxes for the sofa, lounge chairs, bed and pool).
    for (const char* path : kGiftOrder) {
        Transform* item = room->Find(path);
        if (!item) engine::Log::Error(std::string("BuildRoomFurniture: no gift item ") + path);
        display->sortedObjects.emplace_back(item ? item->gameObject() : nullptr);
    }
    // Listed after the display woke: hidden here as its wake-up would (the room load shows the
    // unlocked ones).
    display->HideAll();
}

}  // namespace game
