/*
 * Turns the room's length, depth and side wall angle into World's shared geometry values and four
 * box colliders around the room. Start does it once, so later changes to the fields have no effect
 * on either.
 */
#include "world/foreground.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "world/world.h"

namespace game {
namespace {
void SetBox(engine::GameObject* go, engine::Vector3 size, engine::Vector3 center) {
    if (!go) return;
    auto* box = go->GetComponent<engine::BoxCollider>();
    if (!box) box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = center;
}
}  // namespace

void Foreground::Start() {
    const float a = sideWallAngle * engine::Mathf::Deg2Rad;
    // Scene sizes count in tens of units: the defaults give a depth of 5 and, because sceneLength
    // is halved here, a half length of 15.
    World::sceneDepth = sceneDepth * 10;
    World::sceneLength = sceneLength * 10 * 0.5f;
    World::sideWallAngleTan = std::tan(-a);
    World::sideWallAngleRads = a;
    // Negative for a positive angle: at 10 degrees and depth 5 it is about -0.88, which moves each
    // side wall outward by 0.88 and widens the floor and back boxes.
    const float o = std::tan(-a) * sceneDepth * 10;
    const float width = sceneLength * 10 - 2 * o + 40;
    // Each centre lies half a thickness (10) outside the room, so the inner faces sit on its
    // edges: floor top at height 0, back wall at depth 5, sides at about -15.88 and 15.88.
    SetBox(bottomCollider.Get(), {width, 20, 20}, {0, -10, 0});
    SetBox(backCollider.Get(), {width, 60, 20}, {0, 10, sceneDepth * 10 + 10});
    SetBox(leftCollider.Get(), {20, 60, 60}, {o - 5 * sceneLength - 10, 0, 0});
    SetBox(rightCollider.Get(), {20, 60, 60}, {5 * sceneLength - o + 10, 0, 0});
}

}  // namespace game
