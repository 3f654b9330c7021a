/*
 * Answers 3D sphere and ray queries by testing collider shapes one by one, and edits the settings
 * that filter contacts. A query first gathers candidates by trigger setting, layer and rigidbody,
 * sorted by instance id, then runs a geometric test on the shape that ShapeOf gives for each. The
 * settings are reached through physics3d::GetSettings() and can be changed while there is no
 * world. The pair and layer setters notify the current world, if there is one, only when the
 * stored value really changes.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics3d_world.h"

namespace engine {
namespace {

using physics3d::WorldShape;

// Guards the bit shifts and array indexing by layer further down; `what` is the calling function's
// name for the log line.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer <= 31) return true;
    Log::Error(std::string(what) + ": layer numbers must be between 0 and 31 (got " + std::to_string(layer) + ")");
    return false;
}

bool HitsTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return Physics::queriesHitTriggers();
    return q == QueryTriggerInteraction::Collide;
}

// Live colliders a query may report, in instance-id order.
std::vector<Collider*> Candidates(int layerMask, QueryTriggerInteraction q) {
    std::vector<Collider*> out;
    physics3d::World* w = physics3d::CurrentWorld();
    if (!w) return out;
    bool triggers = HitsTriggers(q);
    for (auto& e : w->colliders()) {
        Collider* c = e->collider;
        if (c->isTrigger && !triggers) continue;
        int layer = c->gameObject()->layer;
        // The range is tested before the shift because a negative or too large shift count is
        // undefined. As an example, mask 5 has bits 0 and 2 set and so accepts layers 0 and 2.
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
        // A collider without a rigidbody passes; one whose body has detectCollisions off is hidden
        // from queries as well as from contacts.
        if (Rigidbody* rb = c->attachedRigidbody(); rb && !rb->detectCollisions) continue;
        out.push_back(c);
    }
    // Makes results independent of the order in which the world lists its colliders. RaycastAll
    // relies on this order for hits at equal distance.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

bool SphereOverlaps(const WorldShape& s, Vector3 center, float radius) {
    if (s.kind == Collider::Shape::Sphere) {
        // Compares squares to avoid a root. Radii 1 and 2 at distance 3 give 9 <= 9, so touching
        // counts as overlap.
        float r = s.radius + radius;
        return (center - s.center).SqrMagnitude() <= r * r;
    }
    // In the box's own frame, clamping the centre to the half extents gives the nearest point of
    // the box. A centre inside clamps to itself, so its distance is 0 and it overlaps. With half
    // extents of 1 and a local centre of (3, 0, 0) the nearest point is (1, 0, 0), so a radius of
    // 2 just touches.
    Vector3 local = s.rotation.Inverse() * (center - s.center);
    Vector3 h = s.halfExtents;
    Vector3 closest{std::clamp(local.x, -h.x, h.x), std::clamp(local.y, -h.y, h.y), std::clamp(local.z, -h.z, h.z)};
    return (local - closest).SqrMagnitude() <= radius * radius;
}

// Distance along the unit ray to the shape's surface, entering from outside; false when it misses
// or the origin is inside.
bool RayHits(const WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
    if (s.kind == Collider::Shape::Sphere) {
        Vector3 oc = origin - s.center;
        // Solves t*t + 2*b*t + c = 0, which has this short form only because dir has unit length;
        // c is negative when the origin is inside. For a sphere of radius 1 whose centre lies 5
        // straight ahead, b = -5, c = 24 and disc = 1, so the entry is at t = 4.
        float c = oc.SqrMagnitude() - s.radius * s.radius;
        if (c < 0) return false;
        float b = Vector3::Dot(oc, dir);
        float disc = b * b - c;
        if (disc < 0) return false;
        t = -b - std::sqrt(disc);
        // The sphere lies behind the origin.
        if (t < 0) return false;
        normal = (origin + dir * t - s.center).Normalized();
        return true;
    }
    Quaternion inv = s.rotation.Inverse();
    Vector3 o = inv * (origin - s.center);
    Vector3 d = inv * dir;
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z};
    const float hc[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
    // Each axis limits t to the span in which the ray is between that pair of faces, and the box
    // is hit where all spans overlap. tmin keeps the latest entry and tmax the earliest exit.
    float tmin = -INFINITY, tmax = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it misses if it starts outside them,
        // else the axis sets no limit. This also keeps the divisions below away from zero.
        if (std::fabs(dc[i]) < 1e-12f) {
            if (oc[i] < -hc[i] || oc[i] > hc[i]) return false;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i];
        float t2 = (hc[i] - oc[i]) / dc[i];
        float near = std::min(t1, t2), far = std::max(t1, t2);
        // The last pair of faces entered decides which face is hit. With half extents of 1, origin
        // (-5, 0, 0) and direction +x, near is 4, far is 6 and sign is -1, so the local normal is
        // -x.
        if (near > tmin) {
            tmin = near;
            axis = i;
            sign = dc[i] > 0 ? -1.0f : 1.0f;  // the face the ray enters through faces against it
        }
        tmax = std::min(tmax, far);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;  // parallel inside, or the origin is inside
    // Needs no conversion to world space, because rotation keeps lengths.
    t = tmin;
    Vector3 n{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    normal = s.rotation * n;
    return true;
}

}  // namespace

// Looked up when called, not when the ray was cast, so it gives the body the collider is attached
// to now.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return physics3d::GetSettings().gravity; }
void Physics::SetGravity(Vector3 g) { physics3d::GetSettings().gravity = g; }
bool Physics::queriesHitTriggers() { return physics3d::GetSettings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { physics3d::GetSettings().queriesHitTriggers = value; }

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    for (Collider* c : Candidates(layerMask, triggers))
        if (SphereOverlaps(physics3d::ShapeOf(*c), position, radius)) out.push_back(c);
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Stops at the first overlap, though the full candidate list has been built and sorted by
    // then.
    for (Collider* c : Candidates(layerMask, triggers))
        if (SphereOverlaps(physics3d::ShapeOf(*c), position, radius)) return true;
    return false;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The negated comparison also rejects a NaN maxDistance, while infinity passes.
    if (direction.SqrMagnitude() < 1e-20f || !(maxDistance >= 0)) return hits;
    Vector3 dir = direction.Normalized();
    for (Collider* c : Candidates(layerMask, triggers)) {
        float t;
        Vector3 n;
        if (!RayHits(physics3d::ShapeOf(*c), origin, dir, t, n) || t > maxDistance) continue;
        hits.push_back({c, origin + dir * t, n, t});
    }
    // Candidates come in id order, so equal distances stay in id order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // `hit` is left untouched on a miss.
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b) {
        Log::Error("IgnoreCollision: both colliders must exist");
        return;
    }
    if (a == b) return;
    auto& pairs = physics3d::GetSettings().ignoredPairs;
    // The lower id goes first so that both argument orders share one entry: ids 9 and 4 give {4,
    // 9} either way.
    std::pair<int, int> key{std::min(a->GetInstanceID(), b->GetInstanceID()),
                            std::max(a->GetInstanceID(), b->GetInstanceID())};
    bool was = pairs.count(key) != 0;
    // Repeating the current setting ends here, without notifying the world.
    if (ignore == was) return;
    if (ignore) pairs[key] = {a, b};
    else pairs.erase(key);
    if (physics3d::World* w = physics3d::CurrentWorld()) w->OnPairFilterChanged(a, b);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    if (!a || !b) return false;
    return physics3d::PairIgnored(a->GetInstanceID(), b->GetInstanceID());
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) return;
    auto& masks = physics3d::GetSettings().layerMasks;
    bool was = !physics3d::LayersCollide(layer1, layer2);
    if (ignore == was) return;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric. For layers 3 and 5, row 3 loses
        // bit 5 and row 5 loses bit 3.
        masks[layer1] &= ~(1u << layer2);
        masks[layer2] &= ~(1u << layer1);
    } else {
        masks[layer1] |= 1u << layer2;
        masks[layer2] |= 1u << layer1;
    }
    if (physics3d::World* w = physics3d::CurrentWorld()) w->OnLayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer is logged and reads as not ignored.
    if (!ValidLayer(layer1, "GetIgnoreLayerCollision") || !ValidLayer(layer2, "GetIgnoreLayerCollision")) return false;
    return !physics3d::LayersCollide(layer1, layer2);
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer, "GetLayerCollisionMask")) return 0;
    return static_cast<int>(physics3d::GetSettings().layerMasks[layer]);
}

}  // namespace engine
