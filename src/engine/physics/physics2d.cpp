/*
 * Turns the public 2D queries into Physics2DWorld queries and edits the settings shared with that
 * world. Without a current world the queries return empty results, while settings can still be
 * read and changed. The single-result calls run the full query and take its first entry, so which
 * collider they return depends on the order the world delivers. New gravity and layer rules are
 * passed on to the current world at once.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics2d_world.h"

namespace engine {

namespace {

Collider2D* FirstOf(const std::vector<Collider2D*>& list) { return list.empty() ? nullptr : list.front(); }

std::vector<Collider2D*> Run(const Physics2DWorld::Query& q, int layerMask) {
    Physics2DWorld* w = Physics2DWorld::Current();
    return w ? w->Overlap(q, layerMask) : std::vector<Collider2D*>{};
}

// Builds the box as four corners, each rotated about the centre and then shifted to it. For size
// (4, 2) at 90 degrees, the corner (2, -1) ends up at (1, 2) from the centre.
Physics2DWorld::Query BoxQuery(Vector2 center, Vector2 size, float angleDeg) {
    Physics2DWorld::Query q;
    q.kind = Physics2DWorld::QueryKind::Polygon;
    q.count = 4;
    // Taking the size as absolute keeps the winding: one negative half extent would mirror the
    // corners and turn their order clockwise.
    float hx = std::abs(size.x) / 2, hy = std::abs(size.y) / 2;
    float a = angleDeg * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};  // counter-clockwise
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        q.vertices[i] = {center.x + c * x - s * y, center.y + s * x + c * y};
    }
    return q;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

ContactPoint2D Collision2D::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return {};
    return contacts[static_cast<size_t>(index)];
}

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

Vector2 Physics2D::gravity() { return Physics2DWorld::Settings().gravity; }

void Physics2D::SetGravity(Vector2 value) {
    // A NaN or infinite component leaves the old gravity in force.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) return;
    Physics2DWorld::Settings().gravity = value;
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->ApplyGravity();
}

bool Physics2D::queriesHitTriggers() { return Physics2DWorld::Settings().queriesHitTriggers; }

void Physics2D::SetQueriesHitTriggers(bool value) { Physics2DWorld::Settings().queriesHitTriggers = value; }

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    Physics2DWorld::Query q;
    q.kind = Physics2DWorld::QueryKind::Point;
    q.point = {point.x, point.y};
    return Run(q, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return FirstOf(OverlapPointAll(point, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 pointA, Vector2 pointB, int layerMask) {
    // Sorting each axis lets the two points be any opposite corners, in either order. Points (3,
    // 0) and (1, 4) give lo (1, 0) and hi (3, 4), hence a box with centre (2, 2) and size (2, 4).
    Vector2 lo{std::min(pointA.x, pointB.x), std::min(pointA.y, pointB.y)};
    Vector2 hi{std::max(pointA.x, pointB.x), std::max(pointA.y, pointB.y)};
    return Run(BoxQuery((lo + hi) / 2, hi - lo, 0), layerMask);
}

Collider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, int layerMask) {
    return FirstOf(OverlapAreaAll(pointA, pointB, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    return Run(BoxQuery(center, size, angle), layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    return FirstOf(OverlapBoxAll(center, size, angle, layerMask));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    Physics2DWorld::Query q;
    q.kind = Physics2DWorld::QueryKind::Circle;
    q.point = {center.x, center.y};
    // A negative radius is taken as its size.
    q.radius = std::abs(radius);
    return Run(q, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    return FirstOf(OverlapCircleAll(center, radius, layerMask));
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask) {
    Physics2DWorld* w = Physics2DWorld::Current();
    return w ? w->Raycast(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto hits = RaycastAll(origin, direction, distance, layerMask);
    // A miss comes back as a default-constructed hit, not as an error or a separate flag.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    // A null collider, or a collider paired with itself, is ignored without a log line.
    if (!a || !b || a == b) return;
    Physics2DWorld::SetPairIgnored(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    if (!a || !b) return false;
    int ia = a->GetInstanceID(), ib = b->GetInstanceID();
    // The lower id comes first in the key, so swapping a and b looks up the same entry.
    return Physics2DWorld::Settings().ignoredPairs.count({std::min(ia, ib), std::max(ia, ib)}) > 0;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics2D::IgnoreLayerCollision: layers must be in 0..31 (got " + std::to_string(layer1) +
                   ", " + std::to_string(layer2) + ")");
        return;
    }
    auto& m = Physics2DWorld::Settings().layerCollisions;
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    // Each layer has its own row of bits, where a set bit means the two collide. Both rows are
    // edited so that either can be asked: ignoring layers 1 and 4 clears bit 4 in row 1 and bit 1
    // in row 4.
    if (ignore) {
        m[layer1] &= ~bit2;
        m[layer2] &= ~bit1;
    } else {
        m[layer1] |= bit2;
        m[layer2] |= bit1;
    }
    // Runs after the bits are stored, and on every valid call, even one that changed nothing.
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer reads as not ignored, with no log line here.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    // One row is enough because the setter keeps both in step.
    return !((Physics2DWorld::Settings().layerCollisions[layer1] >> layer2) & 1u);
}

void Physics2D::SyncTransforms() {
    // Does nothing while there is no current world.
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->SyncAll();
}

}  // namespace engine
