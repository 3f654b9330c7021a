/*
 * Mirrors colliders, rigidbodies and joints into one Box2D world, steps it and turns the touching
 * pairs into callbacks. Registration only lists a component, or for a rigidbody also makes its
 * body; syncing then places bodies, attaches fixtures and creates joints from the current
 * transforms. A step syncs, simulates, writes poses back and compares the pairs found now with the
 * stored ones, which yields Enter, Stay and Exit. Queries sync as well, take candidates from
 * Box2D's broad phase and, except along rays, decide on exact world geometry. Bodies must be
 * synced before colliders and colliders before joints, because fixtures are placed relative to the
 * body and joint stiffness depends on the masses.
 */
#include "engine/physics/physics2d_world.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

struct State {
    // Shared so that a running step can keep the world alive while the state is reset under it.
    // Null until Get() makes it.
    std::shared_ptr<Physics2DWorld> world;
    // Held apart from the world, so gravity, layer rules and ignored pairs can be set while no
    // world exists; a new world takes its gravity from here.
    Physics2DSettings settings;
};

State& S() {
    static ResettableState<State> s;
    return s.Get();
}

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }
Vector2 V2(b2Vec2 v) { return {v.x, v.y}; }

// Keeps the list sorted by instance id whatever the order of registration, and ignores an element
// already in it. Inserting id 5 into {2, 9} gives {2, 5, 9}. Loops over these lists therefore run
// in a repeatable order.
template <class T>
void InsertById(std::vector<T*>& list, T* x) {
    auto it = std::lower_bound(list.begin(), list.end(), x,
                               [](T* a, T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    if (it == list.end() || *it != x) list.insert(it, x);
}

template <class T>
void EraseFrom(std::vector<T*>& list, T* x) {
    list.erase(std::remove(list.begin(), list.end(), x), list.end());
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// The map from a collider's local space into its body's frame.
detail::Affine2D RelativeTo(const detail::Affine2D& w, const b2Transform& body) {
    // A body transform has no scale, so its inverse is to subtract the position and rotate back;
    // the collider's scale and skew stay in the result. For a body at (2, 0) turned 90 degrees (c
    // = 0, s = 1) and a collider at (2, 3), dx = 0 and dy = 3, so t = (3, 0).
    float c = body.q.c, s = body.q.s;  // rotate by -angle: [[c, s], [-s, c]]
    detail::Affine2D r;
    r.m00 = c * w.m00 + s * w.m10;
    r.m01 = c * w.m01 + s * w.m11;
    r.m10 = -s * w.m00 + c * w.m10;
    r.m11 = -s * w.m01 + c * w.m11;
    float dx = w.t.x - body.p.x, dy = w.t.y - body.p.y;
    r.t = {c * dx + s * dy, -s * dx + c * dy};
    return r;
}

// Float noise from moving a parent each step must not rebuild the fixtures of its children.
bool Near(const detail::Affine2D& a, const detail::Affine2D& b) {
    // The matrix entries are scale factors and the offset is a length, hence two tolerances. The
    // comparison is with the placement the fixtures were built for, not with the last step's, so
    // slow drift adds up and causes a rebuild once it passes the limit.
    constexpr float kLinear = 1e-5f, kOffset = 1e-4f;
    return std::abs(a.m00 - b.m00) <= kLinear && std::abs(a.m01 - b.m01) <= kLinear &&
           std::abs(a.m10 - b.m10) <= kLinear && std::abs(a.m11 - b.m11) <= kLinear &&
           std::abs(a.t.x - b.t.x) <= kOffset && std::abs(a.t.y - b.t.y) <= kOffset;
}

float Cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Box2D asserts on polygons it cannot use, so points are welded and hulled here first, with a weld
// distance a little above Box2D's own so its welding finds nothing more to do.
bool MakePolygon(const std::vector<b2Vec2>& pts, b2PolygonShape& out) {
    constexpr float kWeld = 0.003f;
    std::vector<b2Vec2> u;
    for (b2Vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        bool dup = false;
        // The first point of a cluster is kept and later ones within the weld distance are
        // dropped, so (0, 0), (0.001, 0), (1, 0), (0, 1) become three points.
        for (b2Vec2 q : u)
            if (b2DistanceSquared(p, q) < kWeld * kWeld) {
                dup = true;
                break;
            }
        if (!dup) u.push_back(p);
    }
    if (u.size() < 3) return false;
    // The hull below is built in two sweeps over the points, which need them ordered by x and then
    // by y.
    std::sort(u.begin(), u.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> h(2 * u.size());
    size_t k = 0;
    // Lower chain, left to right. The last point is dropped while it does not make a left turn;
    // the test with <= 0 also drops points lying on a straight edge.
    for (size_t i = 0; i < u.size(); ++i) {
        while (k >= 2 && Cross(h[k - 1] - h[k - 2], u[i] - h[k - 2]) <= 0) --k;
        h[k++] = u[i];
    }
    // Upper chain, right to left, starting at the last point but one because the last already ends
    // the lower chain. The limit t keeps this sweep from removing points of the lower chain.
    for (size_t i = u.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 1] - h[k - 2], u[i] - h[k - 2]) <= 0) --k;
        h[k++] = u[i];
    }
    // The upper sweep ends on the starting point again, so that copy is cut off. A unit square
    // ends with k = 5 and keeps 4 corners, counter-clockwise.
    h.resize(k - 1);
    // Points on one line leave fewer than three corners. A hull with more corners than Box2D can
    // hold is refused as a whole, not simplified.
    if (h.size() < 3 || h.size() > b2_maxPolygonVertices) return false;
    // Sum of cross products, which is twice the area: 2 for a unit square. Slivers with an area
    // below 1e-6 are refused.
    float area2 = 0;
    for (size_t i = 0; i < h.size(); ++i) area2 += Cross(h[i], h[(i + 1) % h.size()]);
    if (area2 < 2e-6f) return false;
    out.Set(h.data(), static_cast<int32>(h.size()));
    return true;
}

// Exact world geometry of one convex shape (without Box2D's polygon skin), for the queries and
// the trigger test.
struct WorldShape {
    // Chooses the fields that count: center and radius when true, the first n corners of v when
    // false. A circle of radius 0 serves as a point.
    bool circle = false;
    b2Vec2 center{0, 0};
    float radius = 0;
    // Counter-clockwise; the containment and separation tests take the outer side of each edge
    // from this order.
    b2Vec2 v[b2_maxPolygonVertices];
    int n = 0;
};

// Scale was already worked into the fixture when it was built, so the rigid body transform leaves
// the radius as it is and keeps the corners counter-clockwise.
WorldShape ShapeOf(const b2Fixture* f) {
    WorldShape s;
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* c = static_cast<const b2CircleShape*>(shape);
        s.circle = true;
        s.center = b2Mul(xf, c->m_p);
        s.radius = c->m_radius;
    } else if (shape->GetType() == b2Shape::e_polygon) {
        auto* p = static_cast<const b2PolygonShape*>(shape);
        s.n = p->m_count;
        for (int i = 0; i < s.n; ++i) s.v[i] = b2Mul(xf, p->m_vertices[i]);
    }
    return s;
}

WorldShape ShapeOf(const Physics2DWorld::Query& q) {
    WorldShape s;
    if (q.kind == Physics2DWorld::QueryKind::Circle) {
        s.circle = true;
        s.center = q.point;
        s.radius = q.radius;
    } else if (q.kind == Physics2DWorld::QueryKind::Polygon) {
        // The corners are copied as given, so the query must supply them counter-clockwise and no
        // more than b2_maxPolygonVertices of them.
        s.n = q.count;
        for (int i = 0; i < q.count; ++i) s.v[i] = q.vertices[i];
    } else {
        // A point query becomes a circle of radius 0, whose box is just that point.
        s.circle = true;
        s.center = q.point;
    }
    return s;
}

b2AABB AabbOf(const WorldShape& s) {
    b2AABB box;
    if (s.circle) {
        box.lowerBound = s.center - b2Vec2(s.radius, s.radius);
        box.upperBound = s.center + b2Vec2(s.radius, s.radius);
        return box;
    }
    // Seeded from the first corner, so a polygon needs at least one.
    box.lowerBound = box.upperBound = s.v[0];
    for (int i = 1; i < s.n; ++i) {
        box.lowerBound = b2Min(box.lowerBound, s.v[i]);
        box.upperBound = b2Max(box.upperBound, s.v[i]);
    }
    return box;
}

// Projects p onto the line through a and b and clamps the foot to the segment; a segment of no
// length is treated as the point a. For p = (3, 4), a = (0, 0), b = (2, 0), t = 6 / 4 is clamped
// to 1, the nearest point is (2, 0) and the result is 1 + 16 = 17.
float SegmentDistanceSq(b2Vec2 p, b2Vec2 a, b2Vec2 b) {
    b2Vec2 ab = b - a;
    float len2 = ab.LengthSquared();
    float t = len2 > 0 ? b2Clamp(b2Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return b2DistanceSquared(p, a + t * ab);
}

// Counter-clockwise convex polygons; edges count as inside.
bool PolygonContains(const WorldShape& s, b2Vec2 p) {
    for (int i = 0; i < s.n; ++i) {
        b2Vec2 a = s.v[i], b = s.v[(i + 1) % s.n];
        b2Vec2 e = b - a;
        // The cross product is the distance from the edge times the edge's length, so scaling the
        // tolerance by the length allows the same 1e-6 units on short and long edges.
        float tol = 1e-6f * e.Length();
        if (Cross(e, p - a) < -tol) return false;
    }
    // With no corners the loop rejects nothing, so the count has to be checked for an empty shape
    // to contain nothing.
    return s.n >= 3;
}

bool Contains(const WorldShape& s, b2Vec2 p) {
    if (s.circle) return b2DistanceSquared(p, s.center) <= s.radius * s.radius;
    return PolygonContains(s, p);
}

// Half of a separating axis test: it tries the edge normals of a, so the caller must run it both
// ways. The axes stay unnormalised because both projections are scaled alike. If a ends at x = 1
// and b starts at x = 1.5, the right edge gives maxA = 1 and minB = 1.5, a gap; equal values are
// contact, not a gap.
bool SeparatedOnAxes(const WorldShape& a, const WorldShape& b) {
    for (int i = 0; i < a.n; ++i) {
        b2Vec2 e = a.v[(i + 1) % a.n] - a.v[i];
        b2Vec2 axis(e.y, -e.x);  // outward for counter-clockwise
        float maxA = -INFINITY, minB = INFINITY;
        for (int k = 0; k < a.n; ++k) maxA = std::max(maxA, b2Dot(axis, a.v[k]));
        for (int k = 0; k < b.n; ++k) minB = std::min(minB, b2Dot(axis, b.v[k]));
        if (minB > maxA) return true;
    }
    return false;
}

bool CirclePolygon(const WorldShape& c, const WorldShape& p) {
    // Needed besides the edge distances: a small circle well inside a large polygon is further
    // than its radius from every edge.
    if (PolygonContains(p, c.center)) return true;
    float r2 = c.radius * c.radius;
    for (int i = 0; i < p.n; ++i)
        if (SegmentDistanceSq(c.center, p.v[i], p.v[(i + 1) % p.n]) <= r2) return true;
    return false;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    if (a.circle && b.circle) {
        float r = a.radius + b.radius;
        return b2DistanceSquared(a.center, b.center) <= r * r;
    }
    if (a.circle) return CirclePolygon(a, b);
    if (b.circle) return CirclePolygon(b, a);
    // The gap may lie along a normal that only one of the two polygons has, so both sets of
    // normals are tried.
    return !SeparatedOnAxes(a, b) && !SeparatedOnAxes(b, a);
}

template <class Fn>
class QueryCallback : public b2QueryCallback {
public:
    explicit QueryCallback(Fn fn) : fn_(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn_(fixture); }

private:
    Fn fn_;
};

// Box2D matches its own enlarged boxes, so fixtures that do not really meet the box can be
// reported and fn must test the shape itself. Fixtures of disabled bodies have no broad-phase
// entry and are not reported. fn returns true to go on.
template <class Fn>
void QueryAabb(b2World& world, const b2AABB& box, Fn fn) {
    QueryCallback<Fn> cb(std::move(fn));
    world.QueryAABB(&cb, box);
}

// The event is an index from 0 to 2 and must follow the order Enter, Stay, Exit.
const char* EventName(bool trigger, int event) {
    static const char* names[2][3] = {{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"},
                                      {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"}};
    return names[trigger ? 1 : 0][event];
}

}  // namespace

namespace detail {

// Walks from the object to its root, applying scale, rotation and position at each level. A child
// at (1, 0) under a parent of scale 2, turned 90 degrees and placed at (5, 0), goes to (2, 0),
// then (0, 2), then (5, 2). The axes c0 and c1 take scale and rotation but no position; r0 takes
// rotation alone, so neither stretching nor mirroring changes the angle.
Pose2D PoseOf(const Transform* t) {
    // Point, x and y axes and the rotation's x axis carried up the chain with a rotation matrix
    // per level (most levels have no rotation at all).
    float p[3] = {0, 0, 0}, c0[3] = {1, 0, 0}, c1[3] = {0, 1, 0}, r0[3] = {1, 0, 0};
    for (const Transform* x = t; x; x = x->parent()) {
        Quaternion q = x->localRotation();
        Vector3 s = x->localScale(), o = x->localPosition();
        const float k[3] = {s.x, s.y, s.z};
        for (int i = 0; i < 3; ++i) {
            p[i] *= k[i];
            c0[i] *= k[i];
            c1[i] *= k[i];
        }
        // Zero x, y and z mean no rotation, so the matrix work is skipped. The matrix formula
        // expects a unit quaternion.
        if (q.x != 0 || q.y != 0 || q.z != 0) {
            float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z, xy = q.x * q.y, xz = q.x * q.z;
            float yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
            const float m[3][3] = {{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
                                   {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
                                   {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}};
            auto rotate = [&m](float v[3]) {
                float a = v[0], b = v[1], c = v[2];
                for (int i = 0; i < 3; ++i) v[i] = m[i][0] * a + m[i][1] * b + m[i][2] * c;
            };
            rotate(p);
            rotate(c0);
            rotate(c1);
            rotate(r0);
        }
        p[0] += o.x;
        p[1] += o.y;
        p[2] += o.z;
    }
    Pose2D pose;
    // The transformed axes become the matrix columns; their z parts are dropped, which projects a
    // tilted object onto the plane.
    pose.world.m00 = c0[0];
    pose.world.m10 = c0[1];
    pose.world.m01 = c1[0];
    pose.world.m11 = c1[1];
    pose.world.t = {p[0], p[1]};
    // An x axis turned straight along z has no heading in the plane, so the angle is taken as 0.
    pose.angle = r0[0] == 0 && r0[1] == 0 ? 0.0f : std::atan2(r0[1], r0[0]);
    pose.z = p[2];
    return pose;
}

}  // namespace detail

// Box2D's hooks: our layer and ignore rules, the velocities of new contacts, and pointers cleared
// when Box2D destroys something along with a body.
class Physics2DWorld::Listener : public b2ContactFilter,
                                 public b2ContactListener,
                                 public b2DestructionListener {
public:
    explicit Listener(Physics2DWorld* w) : w_(w) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Triggers are found by our own overlap test, so Box2D makes no sensor contacts.
        if (a->IsSensor() || b->IsSensor()) return false;
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        // A fixture that carries no collider is let through. This override replaces Box2D's
        // default filter, so category and mask bits on fixtures have no effect.
        return !ca || !cb || w_->PairAllowed(ca, cb);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        if (a->IsSensor() || b->IsSensor()) return;
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (!ca || !cb) return;
        bool aFirst = ca->GetInstanceID() < cb->GetInstanceID();
        b2Vec2 va = a->GetBody()->GetLinearVelocity(), vb = b->GetBody()->GetLinearVelocity();
        // Box2D reports a new contact before solving it, so these are the velocities at which the
        // bodies met. They are stored as higher id minus lower id, the convention of StepPair:
        // with the lower one at (3, 0) and the higher at (-1, 0) the entry is (-4, 0). UpdatePairs
        // uses it for Enter.
        w_->beginVelocities_[KeyOf(ca, cb, false)] = aFirst ? V2(vb - va) : V2(va - vb);
    }

    // Called when Box2D destroys a joint together with one of its bodies. Clearing the pointers
    // keeps DestroyJoint from passing on a freed joint and lets SyncJoint make a new one later.
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
            j->binding_->joint = nullptr;
            j->binding_->bodyA = j->binding_->bodyB = nullptr;
        }
    }

    void SayGoodbye(b2Fixture* fixture) override {
        if (Collider2D* c = ColliderOf(fixture)) {
            auto& list = c->binding_->fixtures;
            list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
            // Makes the next sync build the fixtures again.
            c->binding_->built = false;
        }
    }

private:
    Physics2DWorld* w_;
};

Physics2DWorld& Physics2DWorld::Get() {
    auto& s = S();
    if (!s.world) {
        s.world = std::make_shared<Physics2DWorld>();
        FrameLoop::AddSystem(FramePhase::FixedPhysics, [] {
            // Looked up on each run instead of captured, so the system does nothing while there is
            // no world.
            if (Physics2DWorld* w = Current()) {
                auto keep = w->shared_from_this();  // a callback could reset the process state
                w->Step(Time::fixedDeltaTime());
            }
        });
    }
    return *s.world;
}

// Unlike Get(), does not create the world; null when there is none.
Physics2DWorld* Physics2DWorld::Current() { return S().world.get(); }

Physics2DSettings& Physics2DWorld::Settings() { return S().settings; }

Physics2DWorld::Physics2DWorld()
    : world_(std::make_unique<b2World>(B2(Settings().gravity))), listener_(std::make_unique<Listener>(this)) {
    world_->SetContactFilter(listener_.get());
    world_->SetContactListener(listener_.get());
    world_->SetDestructionListener(listener_.get());
    // No sleeping: static colliders moved by their transforms and Stay callbacks stay exact; the
    // scenes hold few bodies.
    world_->SetAllowSleeping(false);
    // A default body is static and sits at the origin without rotation. It is the other end of
    // joints that have no connected body, so its local anchors are world positions.
    b2BodyDef def;
    ground_ = world_->CreateBody(&def);
}

Physics2DWorld::~Physics2DWorld() {
    // The hooks come off first so that nothing calls into components while the world is torn down.
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    world_.reset();
}

// The order of the arguments does not matter: ids (7, 3) and (3, 7) both give 3, 7. The trigger
// flag keeps solid and trigger contact of the same two colliders apart, so a collider that becomes
// a trigger while touching ends one pair and starts another.
Physics2DWorld::PairKey Physics2DWorld::KeyOf(const Collider2D* a, const Collider2D* b, bool trigger) {
    int ia = a->GetInstanceID(), ib = b->GetInstanceID();
    return {std::min(ia, ib), std::max(ia, ib), trigger};
}

// ---- registration ----

void Physics2DWorld::Register(Collider2D* c) {
    auto& b = *c->binding_;
    if (b.registered) return;
    b.world = weak_from_this();
    b.registered = true;
    // No body or fixtures are made here; the next sync finds the collider unbuilt and makes them.
    b.shapeDirty = true;
    b.built = false;
    b.layer = c->gameObject()->layer;
    InsertById(colliders_, c);
}

void Physics2DWorld::Unregister(Collider2D* c, bool sendExits) {
    auto& b = *c->binding_;
    if (!b.registered) return;
    int id = c->GetInstanceID();
    // Exits are gathered now and sent at the very end, because a callback may register, unregister
    // or destroy components and so change pairs_ and the collider lists.
    std::vector<std::pair<PairKey, StepPair>> exits;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != id && it->first.b != id) {
            ++it;
            continue;
        }
        if (sendExits && it->second.first && it->second.second) {
            StepPair sp;
            sp.first = it->second.first;
            sp.second = it->second.second;
            // Read while the collider still has its body; after the teardown below its velocity
            // would count as zero.
            sp.relativeVelocity = BodyVelocity(sp.second.Get()) - BodyVelocity(sp.first.Get());
            exits.emplace_back(it->first, std::move(sp));
        }
        it = pairs_.erase(it);
    }
    // Comes while b.body and b.rigidbody are still set: the fixtures are removed from that body
    // and its mass is worked out again without them.
    DestroyFixtures(c);
    if (b.ownBody) world_->DestroyBody(b.ownBody);
    b.ownBody = nullptr;
    b.body = nullptr;
    b.rigidbody = nullptr;
    b.registered = false;
    EraseFrom(colliders_, c);
    // Sent directly, since Dispatch drops an Exit whose pair is no longer in pairs_.
    for (auto& [key, sp] : exits) DeliverBoth(Event::Exit, key, sp);
}

void Physics2DWorld::Register(Rigidbody2D* rb) {
    auto& b = *rb->binding_;
    if (b.body) return;
    detail::Pose2D pose = detail::PoseOf(rb->transform());
    b2BodyDef def;
    def.type = ToB2(rb->bodyType_);
    // A pose that is not finite leaves the body at the origin with angle 0 until SyncBody sees a
    // usable one.
    if (Finite(pose.world.t) && std::isfinite(pose.angle)) {
        def.position = B2(pose.world.t);
        def.angle = pose.angle;
    }
    def.linearVelocity = B2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb->linearDrag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
    def.enabled = rb->simulated_;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    b.world = weak_from_this();
    b.body = world_->CreateBody(&def);
    // Two records with separate uses: the transform values tell SyncBody whether code moved the
    // object, the written values tell WriteBack whether the simulation moved the body.
    b.transformPosition = pose.world.t;
    b.transformAngle = pose.angle;
    b.writtenPosition = def.position;
    b.writtenAngle = def.angle;
    b.hasMoveTarget = b.hasMoveRotation = false;
    ApplyMass(rb);
    InsertById(bodies_, rb);
    IndexBodyOf(rb->gameObject());
}

void Physics2DWorld::Unregister(Rigidbody2D* rb) {
    auto& b = *rb->binding_;
    if (!b.body) return;
    // The live velocity goes back into the component, so a body made from it later carries on at
    // that speed.
    rb->velocity_ = V2(b.body->GetLinearVelocity());
    rb->angularVelocity_ = b.body->GetAngularVelocity() * Mathf::Rad2Deg;
    for (Collider2D* c : colliders_) {
        auto& cb = *c->binding_;
        if (cb.rigidbody != rb) continue;
        cb.rigidbody = nullptr;  // no mass update for a body about to go
        DestroyFixtures(c);
        cb.body = nullptr;  // the colliders find their new body at the next sync
    }
    // Joints on either end are removed before the body, and their pointers with them; SyncJoint
    // makes them again once both ends have a body.
    for (Joint2D* j : joints_) {
        auto& jb = *j->binding_;
        if (jb.bodyA == b.body || jb.bodyB == b.body) DestroyJoint(j);
    }
    world_->DestroyBody(b.body);
    b.body = nullptr;
    b.hasMoveTarget = b.hasMoveRotation = false;
    EraseFrom(bodies_, rb);
    // Runs after the rigidbody has left bodies_, so another one on the same object can take its
    // place in the index.
    IndexBodyOf(rb->gameObject());
}

void Physics2DWorld::Register(Joint2D* j) {
    auto& b = *j->binding_;
    if (b.registered) return;
    b.world = weak_from_this();
    b.registered = true;
    // The Box2D joint is made by SyncJoint, when the bodies of both ends can be looked up.
    b.dirty = true;
    InsertById(joints_, j);
}

void Physics2DWorld::Unregister(Joint2D* j) {
    auto& b = *j->binding_;
    if (!b.registered) return;
    DestroyJoint(j);
    b.registered = false;
    EraseFrom(joints_, j);
}

// ---- bodies and shapes ----

Rigidbody2D* Physics2DWorld::LiveRigidbodyOn(const GameObject* go) {
    Physics2DWorld* w = Current();
    if (!go || !w || w->bodyOfObject_.empty()) return nullptr;
    auto it = w->bodyOfObject_.find(go);
    return it == w->bodyOfObject_.end() ? nullptr : it->second;
}

// Searches the collider's own object and then its parents up to the root; the nearest object with
// a live rigidbody wins, and null means the collider stands on its own.
Rigidbody2D* Physics2DWorld::LiveRigidbodyFor(const Collider2D* c) {
    Physics2DWorld* w = Current();
    if (!w || w->bodyOfObject_.empty()) return nullptr;
    for (const GameObject* go = c->gameObject(); go; go = go->parentObject())
        if (auto it = w->bodyOfObject_.find(go); it != w->bodyOfObject_.end()) return it->second;
    return nullptr;
}

// Works the entry out again from bodies_, so the list must be changed before this is called.
void Physics2DWorld::IndexBodyOf(const GameObject* go) {
    bodyOfObject_.erase(go);
    for (Rigidbody2D* rb : bodies_)  // by instance id: the earliest made wins
        if (rb->gameObject() == go) {
            bodyOfObject_[go] = rb;
            return;
        }
}

void Physics2DWorld::ApplyMass(Rigidbody2D* rb) {
    b2Body* body = rb->binding_->body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Discards the mass set by an earlier call, so the scaling below starts from the shapes each
    // time and does not build up.
    body->ResetMassData();  // from the fixtures at density 1
    b2MassData md;
    body->GetMassData(&md);
    float mass = rb->mass_;
    if (!body->GetFixtureList() || !(md.mass > 0)) {
        md.mass = mass;
        md.center.SetZero();
        md.I = 0.125f * mass;  // a disc of radius 0.5
    } else {
        // Box2D states inertia about the body's origin, so the part due to the offset centre is
        // taken off, the rest scaled with the mass and the offset part added again. A 1 by 1 box
        // centred at (1, 0) has mass 1 and inertia 1/6 + 1; for mass 3 the result is 3 * 1/6 + 3 =
        // 3.5. The lower limit keeps rounding from giving zero or less.
        float centreSq = b2Dot(md.center, md.center);
        float inertiaAtCentre = std::max(md.I - md.mass * centreSq, 1e-9f);
        float k = mass / md.mass;
        md.mass = mass;
        md.I = inertiaAtCentre * k + mass * centreSq;
    }
    body->SetMassData(&md);
}

// The velocity of the body as a whole, without the part due to its spin at the contact. Zero for a
// null collider or one without a body.
Vector2 Physics2DWorld::BodyVelocity(const Collider2D* c) const {
    const b2Body* body = c ? c->binding_->body : nullptr;
    return body ? V2(body->GetLinearVelocity()) : Vector2{};
}

void Physics2DWorld::DestroyFixtures(Collider2D* c) {
    auto& b = *c->binding_;
    if (b.body)
        for (b2Fixture* f : b.fixtures) b.body->DestroyFixture(f);
    b.fixtures.clear();
    b.built = false;
    // Removing shapes moves the centre of mass and the inertia. Callers that will update the mass
    // themselves, or drop the body, clear b.rigidbody first to skip this.
    if (b.rigidbody) ApplyMass(b.rigidbody);
}

void Physics2DWorld::BuildFixtures(Collider2D* c, const detail::Affine2D& toBody) {
    auto& b = *c->binding_;
    Rigidbody2D* rb = b.rigidbody;
    b.rigidbody = nullptr;  // one mass update at the end
    DestroyFixtures(c);
    b.rigidbody = rb;

    std::vector<ColliderShape2D> shapes;
    c->GetLocalShapes(shapes);
    // Lengths of the transformed x and y axes, that is, the collider's scale along each.
    float axisX = std::hypot(toBody.m00, toBody.m10), axisY = std::hypot(toBody.m01, toBody.m11);
    for (auto& s : shapes) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef def;
        if (s.circle) {
            circle.m_p = B2(toBody.Apply(s.center));
            // A circle cannot become an ellipse, so it takes the larger scale: radius 0.5 under
            // scale (2, 3) becomes 1.5.
            circle.m_radius = std::abs(s.radius) * std::max(axisX, axisY);
            // Written as a negated >= so that a NaN radius is refused too.
            if (!(circle.m_radius >= 0.001f) || !std::isfinite(circle.m_p.x) || !std::isfinite(circle.m_p.y))
                continue;
            def.shape = &circle;
        } else {
            std::vector<b2Vec2> pts;
            pts.reserve(s.points.size());
            // Scale, skew and mirroring go into the points themselves. Mirroring reverses their
            // order, which MakePolygon's hull puts right.
            for (Vector2 p : s.points) pts.push_back(B2(toBody.Apply(p)));
            if (!MakePolygon(pts, polygon)) continue;
            def.shape = &polygon;
        }
        // Only the proportions between the pieces matter here, as ApplyMass scales the total to
        // the rigidbody's mass.
        def.density = 1;
        def.friction = c->material_.friction;
        def.restitution = c->material_.bounciness;
        def.isSensor = c->isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        // Box2D copies the shape, so the local circle and polygon may go out of scope.
        b.fixtures.push_back(b.body->CreateFixture(&def));
    }
    b.builtRelative = toBody;
    // Set even if all shapes were refused, so a collider without usable shapes is not rebuilt at
    // each sync but waits for a change of shape or placement.
    b.built = true;
    b.shapeDirty = false;
    b.layer = c->gameObject()->layer;
    if (rb) ApplyMass(rb);
}

void Physics2DWorld::SyncBody(Rigidbody2D* rb) {
    auto& b = *rb->binding_;
    if (!b.body) return;
    detail::Pose2D pose = detail::PoseOf(rb->transform());
    // An exact comparison works because WriteBack stores the pose as read back from the transform;
    // a difference means that something else moved it. A change of z alone is not noticed.
    if (pose.world.t == b.transformPosition && pose.angle == b.transformAngle) return;
    if (!Finite(pose.world.t) || !std::isfinite(pose.angle)) return;  // Box2D cannot place it
    // Moved by code since the last step: the body goes there.
    b.body->SetTransform(B2(pose.world.t), pose.angle);
    b.body->SetAwake(true);
    b.transformPosition = pose.world.t;
    b.transformAngle = pose.angle;
    b.writtenPosition = b.body->GetPosition();
    b.writtenAngle = pose.angle;
}

void Physics2DWorld::SyncCollider(Collider2D* c) {
    auto& b = *c->binding_;
    if (!b.registered) return;
    detail::Pose2D pose = detail::PoseOf(c->transform());
    if (!Finite(pose.world.t) || !std::isfinite(pose.angle)) return;  // Box2D cannot place it
    Rigidbody2D* rb = LiveRigidbodyFor(c);
    if (rb != b.rigidbody || !b.body) {
        // Must precede the change of b.body, since the fixtures belong to the old body.
        DestroyFixtures(c);
        if (rb && b.ownBody) {
            world_->DestroyBody(b.ownBody);
            b.ownBody = nullptr;
        }
        b.rigidbody = rb;
        // Without a rigidbody this is null for the moment, and the block below supplies the
        // collider's own static body.
        b.body = rb ? rb->binding_->body : nullptr;
    }
    if (!rb) {
        if (!b.ownBody) {
            b2BodyDef def;
            def.position = B2(pose.world.t);
            def.angle = pose.angle;
            b.ownBody = world_->CreateBody(&def);
        } else if (pose.world.t != b.ownBodyPosition || pose.angle != b.ownBodyAngle) {
            // Moving a lone collider moves its body, so the relative placement stays the same and
            // the fixtures need no rebuild; a change of scale does show up in it.
            b.ownBody->SetTransform(B2(pose.world.t), pose.angle);
        }
        b.ownBodyPosition = pose.world.t;
        b.ownBodyAngle = pose.angle;
        b.body = b.ownBody;
    }
    // Taken from the body as Box2D holds it now, so the body must already be in its place.
    detail::Affine2D rel = RelativeTo(pose.world, b.body->GetTransform());
    if (!b.built || b.shapeDirty || !Near(rel, b.builtRelative)) BuildFixtures(c, rel);
    int layer = c->gameObject()->layer;
    if (layer != b.layer) {
        b.layer = layer;
        // Existing contacts were filtered under the old layer, so Box2D is made to ask
        // ShouldCollide again. A rebuild above has already stored the layer and does not come
        // here.
        Refilter(c);
    }
}

void Physics2DWorld::SyncOne(Collider2D* c) {
    // The rigidbody goes first, because the collider's placement is measured against its body.
    if (Rigidbody2D* rb = LiveRigidbodyFor(c)) SyncBody(rb);
    SyncCollider(c);
}

void Physics2DWorld::SyncAll() {
    for (Rigidbody2D* rb : bodies_) SyncBody(rb);
    for (Collider2D* c : colliders_) SyncCollider(c);
    for (Joint2D* j : joints_) SyncJoint(j);
}

// Box2D filters the flagged contacts and looks for new partners during its next step, not at once.
void Physics2DWorld::Refilter(Collider2D* c) {
    for (b2Fixture* f : c->binding_->fixtures) f->Refilter();
}

void Physics2DWorld::RefilterAll() {
    for (Collider2D* c : colliders_) Refilter(c);
}

void Physics2DWorld::ApplyGravity() { world_->SetGravity(B2(Settings().gravity)); }

void Physics2DWorld::SetPairIgnored(Collider2D* a, Collider2D* b, bool ignore) {
    int ia = a->GetInstanceID(), ib = b->GetInstanceID();
    std::pair<int, int> key{std::min(ia, ib), std::max(ia, ib)};
    auto& pairs = Settings().ignoredPairs;
    if (ignore) {
        pairs.insert(key);
        // Stays set when the pair is allowed again, since the collider may be in other ignored
        // pairs; it means that the id may be in the list.
        a->binding_->inIgnoreList = b->binding_->inIgnoreList = true;
    } else {
        pairs.erase(key);
    }
    // The rule is kept in the settings even without a world; refiltering is needed only where
    // contacts may already exist.
    if (Physics2DWorld* w = Current()) {
        w->Refilter(a);
        w->Refilter(b);
    }
}

// ---- joints ----

void Physics2DWorld::DestroyJoint(Joint2D* j) {
    auto& b = *j->binding_;
    if (b.joint) world_->DestroyJoint(b.joint);
    b.joint = nullptr;
    b.bodyA = b.bodyB = nullptr;
}

void Physics2DWorld::SyncJoint(Joint2D* j) {
    auto& jb = *j->binding_;
    if (!jb.registered) return;
    Rigidbody2D* own = LiveRigidbodyOn(j->gameObject());
    b2Body* a = own ? own->binding_->body : nullptr;
    b2Body* bb = ground_;
    if (j->hasConnectedBody_) {
        // A connected body that was set but is gone or not live gives null and so no joint, while
        // a joint with none set stays tied to the ground.
        Rigidbody2D* other = j->connectedBody_.Get();
        bb = other ? other->binding_->body : nullptr;
    }
    if (!a || !bb || a == bb) {
        DestroyJoint(j);
        // The warning comes once per failure and is armed again when a joint is made. A connected
        // body that is merely not live gives no warning.
        if ((!a || a == bb) && !jb.warned) {
            jb.warned = true;
            Log::Warning(std::string(j->typeName()) + " on '" + j->name() +
                         (a ? "' is connected to its own body; it does nothing."
                            : "' has no Rigidbody2D on its object; it does nothing."));
        }
        return;
    }
    // Anchors, lengths and the collision setting are read at creation alone, so changing them must
    // set dirty; a changed body also calls for a new joint.
    if (jb.joint && (jb.dirty || jb.bodyA != a || jb.bodyB != bb)) DestroyJoint(j);
    Joint2D::DistanceSpec spec = j->Spec();
    if (!jb.joint) {
        b2DistanceJointDef def;
        def.bodyA = a;
        def.bodyB = bb;
        def.localAnchorA = B2(j->anchor_);
        def.localAnchorB = B2(j->connectedAnchor_);  // the ground body sits at the origin
        def.collideConnected = j->enableCollision_;
        def.length = spec.length;
        def.minLength = spec.minLength;
        def.maxLength = spec.maxLength;
        // Without a frequency, stiffness and damping keep their default of zero.
        if (spec.frequency > 0)
            b2LinearStiffness(def.stiffness, def.damping, spec.frequency, spec.dampingRatio, a, bb);
        def.userData.pointer = reinterpret_cast<uintptr_t>(j);
        jb.joint = world_->CreateJoint(&def);
        jb.bodyA = a;
        jb.bodyB = bb;
        jb.dirty = false;
        jb.warned = false;
    } else if (spec.frequency > 0) {
        // The stiffness of a given frequency depends on the masses, which may have changed.
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, spec.frequency, spec.dampingRatio, a, bb);
        auto* dj = static_cast<b2DistanceJoint*>(jb.joint);
        dj->SetStiffness(stiffness);
        dj->SetDamping(damping);
    }
}

// ---- the step ----

void Physics2DWorld::WriteBack(Rigidbody2D* rb) {
    auto& b = *rb->binding_;
    b2Body* body = b.body;
    if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) return;
    b2Vec2 p = body->GetPosition();
    float angle = body->GetAngle();
    // A body that has not moved leaves its transform alone, so resting objects cost nothing and
    // pick up no rounding.
    if (p == b.writtenPosition && angle == b.writtenAngle) return;
    Transform* t = rb->transform();
    float z = t->position().z;
    t->SetPosition({p.x, p.y, z});
    // Only the change of angle is applied, as a turn about the world z axis on top of the present
    // rotation, so a tilt about x or y survives. From 0.5 to 0.6 radians the object turns by 0.1.
    float turned = angle - b.writtenAngle;
    if (turned != 0)
        t->SetRotation(Quaternion::AngleAxis(turned * Mathf::Rad2Deg, Vector3::Forward()) * t->rotation());
    // Setting a position below scaled or turned parents may come back slightly rounded. Storing
    // what is read back keeps SyncBody from taking that for a move by code and placing the body
    // again.
    detail::Pose2D pose = detail::PoseOf(t);
    b.transformPosition = pose.world.t;
    b.transformAngle = pose.angle;
    b.writtenPosition = p;
    b.writtenAngle = angle;
}

void Physics2DWorld::Step(float dt) {
    // Also refuses NaN.
    if (!(dt > 0)) return;
    SyncAll();
    for (Rigidbody2D* rb : bodies_) {
        auto& b = *rb->binding_;
        b2Body* body = b.body;
        if (b.hasMoveTarget) {
            b.savedVelocity = body->GetLinearVelocity();
            // The velocity that covers the way to the target in exactly one step: 0.1 units at dt
            // = 0.02 gives 5 units per second. Contacts therefore respond to the move as to real
            // motion.
            body->SetLinearVelocity((1.0f / dt) * (B2(b.moveTarget) - body->GetPosition()));
        }
        if (b.hasMoveRotation) {
            b.savedAngularVelocity = body->GetAngularVelocity();
            // The shorter way round, between minus and plus half a turn: from 350 to 10 degrees it
            // turns by 20, not by -340.
            float turn = std::remainder(b.moveRotation - body->GetAngle(), 2 * b2_pi);
            body->SetAngularVelocity(turn / dt);
        }
    }
    beginVelocities_.clear();
    world_->Step(dt, 8, 3);
    for (Rigidbody2D* rb : bodies_) {
        auto& b = *rb->binding_;
        b2Body* body = b.body;
        bool kinematic = body->GetType() == b2_kinematicBody;
        if (b.hasMoveTarget) {
            // A kinematic body is not stopped by contacts and is put exactly on the target,
            // without rounding. A dynamic one stays where the contacts let it get.
            if (kinematic) body->SetTransform(B2(b.moveTarget), body->GetAngle());
            // The velocity used for the move was borrowed, so the one from before the step is
            // restored and the body does not coast on.
            body->SetLinearVelocity(b.savedVelocity);
            b.hasMoveTarget = false;
        }
        if (b.hasMoveRotation) {
            if (kinematic) body->SetTransform(body->GetPosition(), b.moveRotation);
            body->SetAngularVelocity(b.savedAngularVelocity);
            b.hasMoveRotation = false;
        }
        // Transforms are written before the callbacks go out, so those see the poses after the
        // step.
        WriteBack(rb);
    }
    UpdatePairs();
    beginVelocities_.clear();
}

void Physics2DWorld::UpdatePairs() {
    // Ordered by key; both the merge below and the order of the callbacks rest on this.
    std::map<PairKey, StepPair> now;
    auto entry = [&](Collider2D* x, Collider2D* y, bool trigger) -> StepPair& {
        PairKey key = KeyOf(x, y, trigger);
        StepPair& sp = now[key];
        // A new entry has empty handles, so the sides and the velocity are filled in once per
        // pair, however many pieces touch.
        if (!sp.first) {
            Collider2D* first = x->GetInstanceID() < y->GetInstanceID() ? x : y;
            Collider2D* second = first == x ? y : x;
            sp.first = first;
            sp.second = second;
            sp.relativeVelocity = BodyVelocity(second) - BodyVelocity(first);
        }
        return sp;
    };

    // Solid pairs: Box2D's touching contacts (a collider may have several convex pieces).
    for (b2Contact* k = world_->GetContactList(); k; k = k->GetNext()) {
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) continue;
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb || ca == cb) continue;
        StepPair& sp = entry(ca, cb, false);
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // Box2D's normal runs from fixture A to fixture B, and which collider is A can vary, so it
        // is turned to one direction per pair.
        b2Vec2 n = sp.first.Get() == ca ? wm.normal : -wm.normal;  // from first toward second
        for (int i = 0; i < k->GetManifold()->pointCount; ++i)
            sp.contacts.push_back({V2(wm.points[i]), V2(n), wm.separations[i]});
    }

    // Trigger pairs: a collider on a simulated rigidbody against everything its shapes overlap.
    for (Collider2D* c : colliders_) {
        auto& b = *c->binding_;
        // Starting from the side with a rigidbody is enough to find pairs with lone colliders,
        // since the other side may be anything.
        if (!b.rigidbody || !b.body || !b.body->IsEnabled()) continue;
        for (b2Fixture* f : b.fixtures) {
            WorldShape sf = ShapeOf(f);
            QueryAabb(*world_, f->GetAABB(0), [&](b2Fixture* g) {
                Collider2D* d = ColliderOf(g);
                if (!d || d == c || g->GetBody() == b.body) return true;
                if (!c->isTrigger_ && !d->isTrigger_) return true;
                // When both sides have a rigidbody the pair turns up twice, and with several
                // pieces more often; once it is recorded the exact test is skipped.
                if (now.count(KeyOf(c, d, true)) || !PairAllowed(c, d)) return true;
                if (Overlaps(sf, ShapeOf(g))) entry(c, d, true);
                return true;
            });
        }
    }

    struct Pending {
        Event event;
        PairKey key;
        StepPair pair;
    };
    // Events are listed in full before any is sent, since callbacks may change the pairs and
    // colliders this comparison reads.
    std::vector<Pending> events;
    auto old = pairs_.begin();
    auto cur = now.begin();
    // Walks both sorted maps together: a key only in the old one is an Exit, only in the new one
    // an Enter, in both a Stay. Old {1-2, 1-4} and new {1-3, 1-4} give Exit 1-2, Enter 1-3, Stay
    // 1-4.
    while (old != pairs_.end() || cur != now.end()) {
        if (cur == now.end() || (old != pairs_.end() && old->first < cur->first)) {
            StepPair sp;
            sp.first = old->second.first;
            sp.second = old->second.second;
            sp.relativeVelocity = BodyVelocity(sp.second.Get()) - BodyVelocity(sp.first.Get());
            events.push_back({Event::Exit, old->first, std::move(sp)});
            ++old;
        } else if (old == pairs_.end() || cur->first < old->first) {
            // Replaces the velocity measured after the step by the one from before the contact
            // response. Trigger pairs have no entry and keep the later value.
            if (auto v = beginVelocities_.find(cur->first); v != beginVelocities_.end())
                cur->second.relativeVelocity = v->second;
            events.push_back({Event::Enter, cur->first, std::move(cur->second)});
            ++cur;
        } else {
            events.push_back({Event::Stay, cur->first, std::move(cur->second)});
            ++old;
            ++cur;
        }
    }
    // Each event updates pairs_ as it is sent, not before, so IsTouching inside a callback does
    // not yet know of later events.
    for (auto& e : events) Dispatch(e.event, e.key, e.pair);
}

// ---- callbacks ----

void Physics2DWorld::Dispatch(Event event, const PairKey& key, const StepPair& pair) {
    Collider2D* first = pair.first.Get();
    Collider2D* second = pair.second.Get();
    switch (event) {
        case Event::Enter:
            // Skipped when either collider went away earlier in this dispatch.
            if (!first || !second || !first->binding_->registered || !second->binding_->registered) return;
            // Stored before the callbacks, so that a collider disabled inside OnCollisionEnter2D
            // or OnTriggerEnter2D finds the pair and sends its Exit.
            pairs_[key] = {pair.first, pair.second};
            break;
        case Event::Stay:
            if (!pairs_.count(key)) return;
            break;
        case Event::Exit: {
            auto it = pairs_.find(key);
            if (it == pairs_.end()) return;  // its Exit went out when a collider stopped
            // Removed before the callbacks, so disabling a collider inside its Exit does not send
            // a second one.
            pairs_.erase(it);
            break;
        }
    }
    DeliverBoth(event, key, pair);
}

void Physics2DWorld::DeliverBoth(Event event, const PairKey& key, const StepPair& pair) {
    Collider2D* first = pair.first.Get();
    Collider2D* second = pair.second.Get();
    if (!first || !second) return;
    Deliver(event, key.trigger, first, second, pair, true);
    // Read again because a callback on the first side may have destroyed either collider.
    first = pair.first.Get();
    second = pair.second.Get();
    if (!first || !second) return;
    // A callback on the first side may have ended the pair (its Exit has gone to both sides).
    if (event != Event::Exit && !pairs_.count(key)) return;
    Deliver(event, key.trigger, second, first, pair, false);
}

void Physics2DWorld::Deliver(Event event, bool trigger, Collider2D* self, Collider2D* other,
                             const StepPair& pair, bool selfIsFirst) {
    GameObject* go = self->gameObject();
    // Handles gathered beforehand, since callbacks may add or destroy components while the list is
    // walked.
    std::vector<Handle<Component>> receivers;
    for (auto& comp : go->components()) receivers.emplace_back(comp.get());
    Rigidbody2D* selfBody = self->attachedRigidbody();
    if (selfBody && selfBody->gameObject() != go)
        for (auto& comp : selfBody->gameObject()->components()) receivers.emplace_back(comp.get());

    Collision2D collision;
    if (!trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.gameObject = other->gameObject();
        collision.transform = other->transform();
        collision.rigidbody = other->attachedRigidbody();
        collision.otherRigidbody = selfBody;
        // The pair stores second minus first, which is already other minus receiver for the first
        // side; the second side needs the opposite sign.
        collision.relativeVelocity = selfIsFirst ? pair.relativeVelocity : -pair.relativeVelocity;
        if (event != Event::Exit) {
            collision.contacts = pair.contacts;
            // Stored normals run from first to second, so they already point toward a receiver on
            // the second side. The flip works on this delivery's copy and leaves the pair
            // unchanged for the other side.
            if (selfIsFirst)  // normals point toward the receiver
                for (auto& cp : collision.contacts) cp.normal = -cp.normal;
        }
    }

    Handle<Collider2D> selfHandle(self), otherHandle(other);
    int index = static_cast<int>(event);
    for (auto& h : receivers) {
        if (!selfHandle || !otherHandle) return;
        Component* comp = h.Get();
        // Checked just before each call, because an earlier receiver may have disabled or
        // destroyed a later one.
        if (!comp || comp->IsPendingDestroy() || !comp->isActiveAndEnabled()) continue;
        try {
            if (trigger) {
                if (event == Event::Enter)
                    comp->OnTriggerEnter2D(other);
                else if (event == Event::Stay)
                    comp->OnTriggerStay2D(other);
                else
                    comp->OnTriggerExit2D(other);
            } else {
                if (event == Event::Enter)
                    comp->OnCollisionEnter2D(collision);
                else if (event == Event::Stay)
                    comp->OnCollisionStay2D(collision);
                else
                    comp->OnCollisionExit2D(collision);
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + EventName(trigger, index) + ": " + e.what());
        } catch (...) {
            Log::Error(std::string("Exception in ") + EventName(trigger, index));
        }
    }
}

// ---- rules and queries ----

bool Physics2DWorld::PairAllowed(const Collider2D* a, const Collider2D* b) const {
    const auto& st = Settings();
    // Keeps the index and the shift within 32 layers; layer 33 would count as 1.
    int la = a->gameObject()->layer & 31, lb = b->gameObject()->layer & 31;
    // Only the row of a is read, so the table has to hold both directions of a layer pair. A clear
    // bit 5 in row 3 keeps 3 and 5 apart.
    if (!((st.layerCollisions[la] >> lb) & 1u)) return false;
    if (!st.ignoredPairs.empty()) {
        int ia = a->GetInstanceID(), ib = b->GetInstanceID();
        if (st.ignoredPairs.count({std::min(ia, ib), std::max(ia, ib)})) return false;
    }
    return true;
}

// Answers from the pairs already dispatched, not from the present poses, so a collider moved since
// the last step is still reported as before.
bool Physics2DWorld::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b || a == b) return false;
    return pairs_.count(KeyOf(a, b, false)) || pairs_.count(KeyOf(a, b, true));
}

bool Physics2DWorld::ColliderQueryable(const Collider2D* c, int layerMask) const {
    if (!c || !c->binding_->registered) return false;
    if (c->isTrigger_ && !Settings().queriesHitTriggers) return false;
    // The cast makes the shift work on plain bits, also for AllLayers, which is negative as an
    // int. A mask of 256 admits layer 8.
    return (static_cast<uint32_t>(layerMask) >> (c->gameObject()->layer & 31)) & 1u;
}

bool Physics2DWorld::FixtureContainsPoint(const b2Fixture* f, b2Vec2 p) const {
    return Contains(ShapeOf(f), p);
}

namespace {
// Lowest world z first (nearest the camera), then the earlier created.
template <class T, class ColliderOfT>
void SortForQuery(std::vector<T>& items, ColliderOfT colliderOf) {
    // The world z is computed once per item, since finding it may mean walking up the parents, and
    // then carried along through the sort.
    std::vector<std::pair<float, T>> keyed;
    keyed.reserve(items.size());
    for (auto& it : items) keyed.emplace_back(colliderOf(it)->transform()->position().z, it);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& x, const auto& y) {
        if (x.first != y.first) return x.first < y.first;
        return colliderOf(x.second)->GetInstanceID() < colliderOf(y.second)->GetInstanceID();
    });
    for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
}
}  // namespace

std::vector<Collider2D*> Physics2DWorld::Overlap(const Query& q, int layerMask) {
    SyncAll();
    WorldShape qs = ShapeOf(q);
    std::vector<Collider2D*> out;
    QueryAabb(*world_, AabbOf(qs), [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!ColliderQueryable(c, layerMask)) return true;
        // A collider made of several pieces is reported once per piece but listed once.
        if (std::find(out.begin(), out.end(), c) != out.end()) return true;
        // Points go through Contains, whose edge tolerance counts a point on a polygon's edge as
        // inside despite rounding.
        bool hit = q.kind == QueryKind::Point ? Contains(ShapeOf(f), q.point) : Overlaps(ShapeOf(f), qs);
        if (hit) out.push_back(c);
        return true;
    });
    SortForQuery(out, [](Collider2D* c) { return c; });
    return out;
}

namespace {
class RayCallback : public b2RayCastCallback {
public:
    RayCallback(Physics2DWorld* w, int mask, float length, std::vector<RaycastHit2D>& hits,
                bool (Physics2DWorld::*queryable)(const Collider2D*, int) const)
        : w_(w), mask_(mask), length_(length), hits_(hits), queryable_(queryable) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = Physics2DWorld::ColliderOf(fixture);
        // Returning -1 makes Box2D pass over this fixture and continue with the ray unchanged.
        if (!(w_->*queryable_)(c, mask_)) return -1;
        for (auto& h : hits_)
            if (h.collider == c) {
                // Fixtures arrive in no fixed order, so for a collider of several pieces the
                // nearest hit replaces an earlier, farther one.
                if (fraction < h.fraction) h = Make(c, point, normal, fraction);
                return 1;
            }
        hits_.push_back(Make(c, point, normal, fraction));
        return 1;  // every collider along the ray
    }

private:
    RaycastHit2D Make(Collider2D* c, b2Vec2 p, b2Vec2 n, float fraction) const {
        RaycastHit2D h;
        h.collider = c;
        h.point = V2(p);
        h.normal = V2(n);
        h.fraction = fraction;
        // length_ is that of the ray given to Box2D, so the distance is right even when the ray
        // was shortened; the caller works out the fraction anew.
        h.distance = fraction * length_;
        return h;
    }
    Physics2DWorld* w_;
    int mask_;
    float length_;
    std::vector<RaycastHit2D>& hits_;
    bool (Physics2DWorld::*queryable_)(const Collider2D*, int) const;
};
}  // namespace

std::vector<RaycastHit2D> Physics2DWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                  int layerMask) {
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return {};
    float len = direction.Magnitude();
    // A zero direction, or one so large that its length overflows, becomes zero and leaves only
    // the colliders at the origin.
    Vector2 dir = len > 0 && std::isfinite(len) ? direction / len : Vector2{};
    // Negative distances count as 0, and an infinite one as the maximum reach.
    float reach = std::isfinite(distance) ? std::clamp(distance, 0.0f, Physics2D::kMaxRayLength)
                                          : (distance > 0 ? Physics2D::kMaxRayLength : 0.0f);
    Query at;
    at.kind = QueryKind::Point;
    at.point = B2(origin);
    std::vector<RaycastHit2D> hits;
    // Box2D's ray test does not report a shape that contains the start, so those colliders come
    // from a point query, with distance and fraction left at 0.
    for (Collider2D* c : Overlap(at, layerMask)) {  // syncs first
        RaycastHit2D h;
        h.collider = c;
        h.point = origin;
        h.normal = -dir;
        hits.push_back(h);
    }
    // Box2D's hit points lose precision on very long segments, so the ray is cut where it leaves
    // the box around every shape; fractions stay those of the full length.
    float cut = 0;
    bool anyShape = false;
    b2AABB all;
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->binding_->fixtures) {
            if (!f->GetBody()->IsEnabled()) continue;  // no broad-phase box
            if (!anyShape)
                all = f->GetAABB(0);
            else
                all.Combine(f->GetAABB(0));
            anyShape = true;
        }
    if (anyShape)
        for (b2Vec2 corner : {all.lowerBound, all.upperBound, b2Vec2(all.lowerBound.x, all.upperBound.y),
                              b2Vec2(all.upperBound.x, all.lowerBound.y)})
            cut = std::max(cut, (corner - B2(origin)).Length() + 1);
    float length = std::min(reach, cut);
    if (dir.SqrMagnitude() > 0 && length > 0) {
        std::vector<RaycastHit2D> along;
        RayCallback cb(this, layerMask, length, along, &Physics2DWorld::ColliderQueryable);
        world_->RayCast(&cb, B2(origin), B2(origin + dir * length));
        for (auto& h : along) {
            // Turns the distance back into a share of the requested length: a hit at 3 on a ray
            // cut to 6 but with a reach of 100000 gets 0.00003, not 0.5.
            h.fraction = h.distance / reach;
            // A collider around the origin may be hit again through another piece or its border;
            // its hit at distance 0 stands.
            bool inside =
                std::any_of(hits.begin(), hits.end(), [&](auto& x) { return x.collider == h.collider; });
            if (!inside) hits.push_back(h);
        }
    }
    std::vector<size_t> order(hits.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Two stable sorts: query order first, then distance, so that hits at equal distance keep the
    // query order. Indices are sorted because SortForQuery needs a way from each item to its
    // collider.
    SortForQuery(order, [&](size_t i) { return hits[i].collider; });
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return hits[x].distance < hits[y].distance; });
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (size_t i : order) out.push_back(hits[i]);
    return out;
}

Bounds Physics2DWorld::BoundsOf(Collider2D* c) {
    auto& b = *c->binding_;
    if (!b.registered) return {};
    // Brings just this collider and its rigidbody up to date, not the whole world.
    SyncOne(c);
    detail::Pose2D pose = detail::PoseOf(c->transform());
    // A collider without usable shapes gets an empty box at its object's position.
    if (b.fixtures.empty()) return {{pose.world.t.x, pose.world.t.y, pose.z}, {}};
    b2AABB box;
    bool first = true;
    for (b2Fixture* f : b.fixtures) {
        // Measured from the exact shape, because the boxes Box2D keeps for its fixtures are
        // enlarged by a margin.
        b2AABB one = AabbOf(ShapeOf(f));
        if (first)
            box = one;
        else
            box.Combine(one);
        first = false;
    }
    // The extents are half sizes: a box from (1, 2) to (5, 4) gives the centre (3, 3) and extents
    // (2, 1).
    b2Vec2 centre = box.GetCenter(), ext = box.GetExtents();
    return {{centre.x, centre.y, pose.z}, {ext.x, ext.y, 0}};
}

}  // namespace engine
