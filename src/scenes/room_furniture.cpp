#include "scenes/room_furniture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "progression/items_display.h"
#include "world/disco_light_pulsate.h"
#include "world/furniture/collideable.h"
#include "world/furniture/collision_detector.h"
#include "world/furniture/furniture_animation_table.h"
#include "world/furniture/furniture_arcade.h"
#include "world/furniture/furniture_bed.h"
#include "world/furniture/furniture_closet.h"
#include "world/furniture/furniture_drums.h"
#include "world/furniture/furniture_guitar.h"
#include "world/furniture/furniture_slide.h"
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
    AddSprite(picture, name, look.width, look.height);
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
    const float bottom = kDropAreaBottom - rootY;
    const float top = std::max(look.height + kDropAreaAbove, kDropAreaTop - rootY);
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
        auto* pulse = light->AddComponent<DiscoLightPulsate>();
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

}  // namespace

void BuildRoomFurniture(Transform* room) {
    GameObject* curves = GameObject::Create("FurnitureCurves", room);
    // Spring: in and out once, smoothly.
    curves->AddComponent<AnimationCurvesPrefab>()->animationCurves = {
        engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}})};
    breathCurves = curves;
    breaths = 0;
    auto* display = GameObject::Create("ItemsDisplay", room)->AddComponent<ItemsDisplay>();
    // Gift items in their unlock order: two-seat pieces still to come, for now plain timed seats.
    const struct {
        const char* name;
        FurnitureType type;
        float x, z;
    } gifts[] = {{"Sofa", FurnitureType::Sofa, -12, 0.5f}, {"Armchair", FurnitureType::LoungeChairs, 4, 1.2f}};
    for (const auto& item : gifts) {
        ToyBase* piece = BuildPiece<ToyBase>(item.name, item.type, item.x, item.z, display->transform());
        display->sortedObjects.emplace_back(piece->gameObject());
        display->furnitureObjects.emplace_back(piece);
    }
    for (ToyBase* piece : BuildSingleSeatPieces(room)) display->furnitureObjects.emplace_back(piece);
    display->furnitureObjects.emplace_back(
        BuildPiece<ToyBase>("Bench", FurnitureType::Sofa, 0, 1.5f, room, {2.0f, 0.8f, {0, 0.4f, -0.1f}}));
    breathCurves.Reset();
}

}  // namespace game
