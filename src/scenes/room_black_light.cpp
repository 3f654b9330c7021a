/*
 * Builds the ball, its rope, the sparkles, two spotlights and four lamps as children of the room
 * and gathers them on one BlackLightToggle, which sits on the ball because the ball takes the tap.
 * The ball is a physics body held by a joint, while the drawn rope follows two transforms.
 * Sparkles, beams and lamps are left inactive here, so the room starts unlit and what lights up
 * later is reached through the toggle's fields.
 */
#include "scenes/room_black_light.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "world/attach_rope.h"
#include "world/black_light_toggle.h"
#include "world/lights/disco_light_pulsate.h"
#include "world/lights/spotlight_rotator.h"

namespace game {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Vector3;

constexpr float kPixelsPerUnit = 100;
// The ball hangs above the middle of the first room width, just under the top of the view.
constexpr float kBallX = 0;
// Ball, joint, rope end and sparkles are placed from this height and the rope length, so the ball
// rests at 7.6 - 1.6 = 6.0 and the joint starts exactly taut.
constexpr float kCeilingY = 7.6f;
constexpr float kRopeLength = 1.6f;
// Behind the dolls and furniture, in front of the back wall.
constexpr float kBallDepth = 4;

engine::SpriteRenderer* AddSprite(GameObject* go, const std::string& path, float w, float h,
                                  engine::Vector2 pivot = {0.5f, 0.5f}) {
    // Registered before the lookup so that the path is known with its size and pivot; the size
    // goes in as whole pixels, so the 1.6 by 6.5 spotlight becomes 160 by 650.
    engine::Sprites::Register(path, static_cast<int>(w * kPixelsPerUnit), static_cast<int>(h * kPixelsPerUnit),
                              kPixelsPerUnit, pivot);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprites::Get(path);
    return sprite;
}

GameObject* Child(const std::string& name, engine::Transform* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    // This sets a world position, not an offset from the parent, so the numbers agree with the
    // joint's anchor below.
    go->transform()->SetPosition(position);
    return go;
}

// Sparkles drifting around the ball while the light is on.
GameObject* BuildSparkles(engine::Transform* parent) {
    GameObject* go = Child("DiscoModeFX", parent, {kBallX, kCeilingY - kRopeLength, kBallDepth - 0.1f});
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->loop = true;
    particles->duration = 2;
    particles->startLifetime = 1.6f;
    particles->startSpeed = 2.5f;
    particles->startSize = 0.15f;
    particles->startColor = Color(0.85f, 0.6f, 1, 1);
    particles->rateOverTime = 24;
    particles->shapeRadius = 0.5f;
    go->AddComponent<engine::ParticleSystemRenderer>();
    go->SetActive(false);
    return go;
}

}  // namespace

void BuildRoomBlackLight(engine::Transform* room) {
    GameObject* anchor = Child("DiscoBallAnchor", room, {kBallX, kCeilingY, kBallDepth});

    // The ball: its 2D body swings on a rope (a distance joint to the ceiling point); a trigger
    // circle takes the taps without knocking into anything.
    GameObject* ball = Child("DiscoBall", room, {kBallX, kCeilingY - kRopeLength, kBallDepth});
    ball->tag = "Light";  // it shines, it is not tinted
    AddSprite(ball, "Room/DiscoBall", 0.9f, 0.9f);
    auto* circle = ball->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.5f);
    circle->SetIsTrigger(true);
    auto* body = ball->AddComponent<engine::Rigidbody2D>();
    body->SetMass(3);
    body->SetLinearDrag(0.25f);
    body->SetAngularDrag(1);
    auto* rope = ball->AddComponent<engine::DistanceJoint2D>();
    // With no second body the joint holds to a fixed world point, which is why the anchor takes
    // the ceiling's own coordinates and not an offset.
    rope->SetConnectedBody(nullptr);
    rope->SetConnectedAnchor({kBallX, kCeilingY});
    rope->SetDistance(kRopeLength);
    rope->SetMaxDistanceOnly(true);

    GameObject* ropeLine = GameObject::Create("Rope", room);
    auto* line = ropeLine->AddComponent<engine::LineRenderer>();
    line->startWidth = line->endWidth = 0.05f;
    line->startColor = line->endColor = Color(0.35f, 0.3f, 0.4f, 1);
    auto* attach = ropeLine->AddComponent<AttachRope>();
    attach->lineRenderer = line;
    // The anchor object gives the drawn rope a transform for its upper end; the joint has its own
    // copy of that point, so move both together.
    attach->point1 = anchor->transform();
    attach->point2 = ball->transform();

    auto* light = ball->AddComponent<BlackLightToggle>();
    light->location = BlackLightToggle::BlackLightLocation::MAIN_MAP;
    light->rb = body;
    light->lerpTime = 0.9f;
    // The two lists run in step: each doll colour is a paler version of the light colour at the
    // same place, such as 205,165,255 for 150,80,230, so extend them together.
    light->colors = {Color32{150, 80, 230, 255}, Color32{220, 70, 190, 255}, Color32{70, 110, 240, 255},
                     Color32{40, 190, 200, 255}, Color32{240, 110, 160, 255}, Color32{120, 90, 220, 255}};
    light->dollColors = {Color32{205, 165, 255, 255}, Color32{255, 165, 230, 255}, Color32{165, 195, 255, 255},
                         Color32{160, 245, 245, 255}, Color32{255, 190, 215, 255}, Color32{195, 180, 255, 255}};
    light->discoModeFX = BuildSparkles(room);

    // Two spotlights sway from the ceiling and four lamps pulse while the light is on.
    const struct {
        float x, start, amount, speed;
        Color color;
    } beams[] = {{-7, -15, 25, 1.3f, Color(0.7f, 0.45f, 1, 0.3f)}, {7, 15, 25, 1.1f, Color(0.4f, 0.8f, 1, 0.3f)}};
    for (const auto& b : beams) {
        GameObject* beam = Child("Spotlight", room, {b.x, kCeilingY, kBallDepth + 0.5f});
        beam->tag = "Light";
        beam->transform()->SetLocalEulerAngles({0, 0, b.start});
        // The pivot is the top centre, so the beam turns about the ceiling point and hangs 6.5
        // units down instead of spinning around its middle.
        AddSprite(beam, "Room/Spotlight", 1.6f, 6.5f, {0.5f, 1})->color = b.color;
        auto* rotator = beam->AddComponent<SpotlightRotator>();
        rotator->rotationAmount = b.amount;
        rotator->rotationSpeed = b.speed;
        rotator->SetEnabled(false);
        light->rotators.emplace_back(rotator);
        light->lights.emplace_back(beam);
        beam->SetActive(false);
    }
    const Color lampColors[] = {Color(1, 0.4f, 0.8f, 0.8f), Color(0.4f, 0.9f, 1, 0.8f), Color(1, 0.9f, 0.3f, 0.8f),
                                Color(0.6f, 1, 0.5f, 0.8f)};
    for (int i = 0; i < 4; ++i) {
        // The lamps stand 7 apart and centred on the ball: x is -10.5, -3.5, 3.5 and 10.5.
        GameObject* lamp = Child("PartyLamp" + std::to_string(i), room,
                                 {-10.5f + 7 * static_cast<float>(i), 7.1f, kBallDepth + 0.2f});
        lamp->tag = "Light";
        AddSprite(lamp, "Room/PartyLamp", 0.5f, 0.5f);
        auto* pulse = lamp->AddComponent<DiscoLightPulsate>();
        pulse->startValue = lampColors[i];
        pulse->pulsateIntensity = 0.8f + 0.15f * static_cast<float>(i);
        light->lights.emplace_back(lamp);
        lamp->SetActive(false);
    }
}

}  // namespace game
