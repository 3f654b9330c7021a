/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world and turns Bullet's contacts
 * into trigger and collision hooks. GetWorld makes the world on first use and registers a
 * fixed-step system that calls Step. Step keeps a strict order: Sync copies transforms, shapes and
 * settings into Bullet, Bullet simulates, WriteBack copies dynamic poses to the transforms, and
 * GatherAndDispatch compares the touching pairs with those of the previous step and calls the
 * hooks. Adding a component just records an entry, whose Bullet objects appear at the next Sync.
 * Filtering narrows in stages, from whole Bullet objects down to single collider pairs.
 */
#include "engine/physics/physics3d_world.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::physics3d {
namespace {

// Solids count as touching while their surfaces are this close (resting contacts hover around 0).
constexpr float kTouchDistance = 0.01f;
// Floor for radii and half extents, so a zero size or scale still gives Bullet a shape with
// volume.
constexpr float kMinSize = 1e-4f;
// Floor for the mass of a dynamic body. Bullet reads mass 0 as immovable, so a dynamic body has to
// stay above it.
constexpr float kMinMass = 1e-7f;
// A kinematic transform moved further than this in one step was placed, not moved (no push velocity).
constexpr float kKinematicJump = 2.0f;
// Below these speeds (m/s, rad/s) for a while, a body falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Tags in btCollisionObject::userIndex and btCollisionShape::userIndex.
constexpr int kObjectCollider = 1;
// The tag decides how the user pointer is cast: ColliderEntry for a collider object, BodyEntry for
// a body. ListOf and Resolve depend on tag and pointer being set together.
constexpr int kObjectBody = 2;
constexpr int kShapeCollider = 1;
constexpr int kShapePlaceholder = 2;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(Bt(q), Bt(p)); }

// Settings can be read and changed while world is still null. A systemId of 0 means the fixed step
// is not registered yet.
struct State {
    Settings settings;
    std::unique_ptr<World> world;
    int systemId = 0;
};

State& S() {
    static ResettableState<State> s;
    return s.Get();
}

// The world Bullet's global callbacks talk to (there is one at a time).
World* g_world = nullptr;

// Takes the place of Bullet's group and mask test. Bullet asks it when adding an overlapping pair,
// not again for a cached one, so it tests just what holds while both objects stay in the world.
// Layers, ignored pairs and detectCollisions can change at run time and are left to NearCallback.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return g_world && g_world->ObjectsMayPair(a, b);
    }
};

// Runs for the cached pairs in each collision pass, so a changed layer mask or ignore list takes
// effect at the next step without re-adding objects.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!g_world || !g_world->ObjectsMayTouch(a, b)) {
        // Drop the cached contacts too, so a pair that became ignored stops touching at once.
        if (pair.m_algorithm) {
            // The dispatcher supplied the raw memory, so destruction and release are separate
            // calls. With the pointer null, the default callback makes a new algorithm once the
            // pair is allowed again.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Filters the children of a rigidbody's compound shape one collider pair at a time.
bool ChildShapePair(const btCollisionShape* s0, const btCollisionShape* s1) {
    // Tested before the tag check below, which would otherwise let the placeholder collide.
    if (s0->getUserIndex() == kShapePlaceholder || s1->getUserIndex() == kShapePlaceholder) return false;
    if (s0->getUserIndex() != kShapeCollider || s1->getUserIndex() != kShapeCollider) return true;
    auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
    return g_world && a && b && g_world->PairAllowed(*a, *b);
}

// Bullet multiplies the two values by default. The average of 0.6 and 0.2 is 0.4, where the
// product would be 0.12.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Per-step velocity factor 1 / (1 + drag * dt) expressed as Bullet's damping, which scales
// velocity by (1 - damping)^dt.
float DampingFor(float drag, float dt) {
    // The negated comparisons also catch NaN, which a plain drag <= 0 would let through.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // With drag 1 and dt 0.02, f is 1 / 1.02 = 0.980 and the damping is 1 - f^50 = 0.628. Bullet
    // then scales by 0.372^0.02, which is 0.980 again. Doubles limit the rounding error of the
    // large exponent.
    double f = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(f, 1.0 / dt), 0.0, 1.0));
}

float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Whatever is not a sphere is cast to BoxCollider, here and in ScaledSize, and built as a box in
// BuildCollider. A new shape kind needs its own branch in all three.
Vector3 LocalCenter(const Collider& c) {
    if (c.shape() == Collider::Shape::Sphere) return static_cast<const SphereCollider&>(c).center;
    return static_cast<const BoxCollider&>(c).center;
}

// Pose of the collider's shape in its body's frame (position and rotation of the body's
// transform, without its scale), walked along local values so it stays exact while the body moves.
void PoseInBody(const Collider& c, const Transform* body, Vector3& pos, Quaternion& rot) {
    Vector3 p = LocalCenter(c);
    Quaternion q = Quaternion::Identity();
    for (const Transform* t = c.transform(); t && t != body; t = t->parent()) {
        // Applies scale, then rotation, then position, one level at a time. A centre of 0.5 on x,
        // under a local scale of 2 and a local position of 1, becomes 2 in the parent's frame.
        p = t->localRotation() * Vector3::Scale(t->localScale(), p) + t->localPosition();
        q = t->localRotation() * q;
    }
    // The loop stops short of the body, whose Bullet transform holds no scale, so the body's scale
    // goes in here. The 2 from the step above becomes 6 under a body scale of 3.
    pos = Vector3::Scale(body->lossyScale(), p);
    rot = q;
}

// Bullet keeps one sliding friction coefficient per object, and dynamicFriction is the value
// handed to it.
void ApplyMaterial(btCollisionObject* o, const PhysicsMaterial& m) {
    o->setFriction(m.dynamicFriction);
    o->setRestitution(m.bounciness);
}

// Gives 0 for a frozen axis and 1 for a free one, the form Bullet's linear and angular factors
// take.
Vector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

// ---- callbacks ----

enum class EventType { Exit, Enter, Stay };

// A snapshot taken before the first hook runs. It holds handles because a hook may destroy either
// collider while later events still wait. The ids let the dispatcher find the pair's record again
// after an enter.
struct Event {
    EventType type;
    bool trigger;
    Handle<Collider> a, b;
    std::vector<ContactSample> contacts;
    Vector3 velocityA, velocityB;
    int idA = 0, idB = 0;
    bool toA = true, toB = true;  // stays and exits go only to the sides that had the enter
};

const char* HookName(EventType t, bool trigger) {
    if (trigger) return t == EventType::Enter ? "OnTriggerEnter" : t == EventType::Stay ? "OnTriggerStay" : "OnTriggerExit";
    return t == EventType::Enter ? "OnCollisionEnter" : t == EventType::Stay ? "OnCollisionStay" : "OnCollisionExit";
}

// Exceptions end here, so one failing hook does not keep the remaining receivers and events from
// being handled.
void Call(Component* c, const Event& e, Collider* other, const Collision& col) {
    try {
        if (e.trigger) {
            if (e.type == EventType::Enter) c->OnTriggerEnter(other);
            else if (e.type == EventType::Stay) c->OnTriggerStay(other);
            else c->OnTriggerExit(other);
        } else {
            if (e.type == EventType::Enter) c->OnCollisionEnter(col);
            else if (e.type == EventType::Stay) c->OnCollisionStay(col);
            else c->OnCollisionExit(col);
        }
    } catch (const std::exception& ex) {
        Log::Error(std::string("Exception in ") + HookName(e.type, e.trigger) + ": " + ex.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + HookName(e.type, e.trigger));
    }
}

bool Receives(const GameObject* go) { return go && !go->IsPendingDestroy() && go->activeInHierarchy(); }

// Refreshes the pointers of a side's Collision from what still exists.
void DescribeOther(Collision& col, Collider* self, Collider* other) {
    // On an exit the other collider may be gone already. The fields are then null and the hook
    // still runs.
    col.collider = other;
    col.gameObject = other ? other->gameObject() : nullptr;
    col.transform = other ? other->transform() : nullptr;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    for (auto& p : col.contacts) {
        p.thisCollider = self;
        p.otherCollider = other;
    }
}

// Sends the event to one side; false when that side was not eligible (gone, inactive, or the
// other side gone before an enter or stay).
bool DeliverSide(const Event& e, bool sideA) {
    if (!(sideA ? e.toA : e.toB)) return false;
    const Handle<Collider>& selfH = sideA ? e.a : e.b;
    const Handle<Collider>& otherH = sideA ? e.b : e.a;
    Collider* self = selfH.Get();
    Collider* other = otherH.Get();
    if (!self) return false;
    if (e.type != EventType::Exit && !other) return false;
    GameObject* go = self->gameObject();
    if (!Receives(go)) return false;

    Collision col;
    if (!e.trigger) {
        // The other side's velocity minus the receiver's own. With A at 3 and B at -1 along an
        // axis, A is told -4 and B is told 4.
        col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        col.contacts.reserve(e.contacts.size());
        for (const ContactSample& rc : e.contacts)
            col.contacts.push_back({rc.point, sideA ? rc.normal : -rc.normal, rc.separation, self, other});
    }
    DescribeOther(col, self, other);

    // The collider's own object is served first, then the object of its rigidbody when that is a
    // different one.
    std::vector<Handle<GameObject>> objects{go};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != go) objects.emplace_back(rb->gameObject());
    for (auto& objH : objects) {
        GameObject* obj = objH.Get();
        if (!Receives(obj)) continue;
        // A copy of the component list as handles, since a hook may add or remove components while
        // the loop runs.
        std::vector<Handle<Component>> receivers;
        receivers.reserve(obj->components().size());
        for (auto& c : obj->components()) receivers.emplace_back(c.get());
        for (auto& h : receivers) {
            Component* c = h.Get();
            if (!c || c->IsPendingDestroy() || !c->awoken()) continue;
            // An earlier hook destroyed the collider or switched its object off. The result is
            // still true, because the side was eligible when delivery began.
            if (!selfH || !Receives(objH.Get())) return true;
            Collider* now = otherH.Get();
            // A hook may also have destroyed the other collider or changed its rigidbody, so the
            // description is brought up to date before the next receiver. The rigidbody is not
            // compared for triggers, whose hooks get just the collider.
            if (now != col.collider || (!e.trigger && col.rigidbody != (now ? now->attachedRigidbody() : nullptr))) {
                if (!now && e.type != EventType::Exit) return true;
                DescribeOther(col, selfH.Get(), now);
            }
            Call(c, e, now, col);
        }
    }
    // Eligibility counts, not the number of hooks called. After an enter, this result decides
    // whether the side gets the later stays and the exit.
    return true;
}

}  // namespace

// ---- settings ----

Settings& GetSettings() { return S().settings; }

bool LayersCollide(int a, int b) {
    // Layers outside 0 to 31 have no bit in the masks and collide with everything, which also
    // keeps the array index and the shift in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    // Reads row a alone, so the answer is the same for both argument orders just while the masks
    // are symmetric. Layers 3 and 5 collide when bit 5 of entry 3 is set.
    return (S().settings.layerMasks[a] >> b) & 1u;
}

bool PairIgnored(int idA, int idB) {
    auto& m = S().settings.ignoredPairs;
    if (m.empty()) return false;
    // Keys hold the lower id first, so ids 9 and 4 are looked up as (4, 9) in either order.
    return m.count({std::min(idA, idB), std::max(idA, idB)}) != 0;
}

World* CurrentWorld() { return S().world.get(); }

World& GetWorld() {
    auto& s = S();
    if (!s.world) s.world = std::make_unique<World>();
    // Registered again after every reset (the frame loop's systems reset with us).
    if (s.systemId == 0)
        s.systemId = FrameLoop::AddSystem(FramePhase::FixedPhysics, [] {
            // Looks the world up on each run instead of capturing it, so the system does nothing
            // while there is no world.
            if (World* w = CurrentWorld()) w->Step(Time::fixedDeltaTime());
        });
    return *s.world;
}

// ---- shapes ----

void ScaledSize(const Collider& c, float& radius, Vector3& halfExtents) {
    Vector3 s = c.transform()->lossyScale();
    // SyncCollider compares both outputs with the built ones, so the one a shape does not use has
    // to be a steady zero.
    radius = 0;
    halfExtents = {};
    if (c.shape() == Collider::Shape::Sphere) {
        // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1, 3, -2) gives 1.5.
        radius = std::max(kMinSize, std::fabs(static_cast<const SphereCollider&>(c).radius) * MaxAbs(s));
    } else {
        Vector3 size = Vector3::Scale(static_cast<const BoxCollider&>(c).size, s);
        // Absolute values accept mirrored scales. A scaled size of (2, -4, 0) gives half extents
        // of 1, 2 and kMinSize.
        halfExtents = {std::max(kMinSize, std::fabs(size.x) / 2), std::max(kMinSize, std::fabs(size.y) / 2),
                       std::max(kMinSize, std::fabs(size.z) / 2)};
    }
}

WorldShape ShapeOf(const Collider& c) {
    WorldShape w;
    w.kind = c.shape();
    w.center = c.transform()->TransformPoint(LocalCenter(c));
    w.rotation = c.transform()->rotation();
    ScaledSize(c, w.radius, w.halfExtents);
    return w;
}

// Null for no rigidbody and also for one that was never registered, such as the second on an
// object.
BodyEntry* World::EntryOf(const Rigidbody* rb) { return rb ? rb->entry_ : nullptr; }

// Walks from the collider's object to the root, so the nearest registered body wins. Bodies are
// found by object, which costs one lookup per level.
Rigidbody* World::OwnerOf(const Collider& c) {
    World* w = CurrentWorld();
    if (!w || w->bodyOf_.empty()) return nullptr;
    for (const GameObject* go = c.gameObject(); go; go = go->parentObject())
        if (auto it = w->bodyOf_.find(go); it != w->bodyOf_.end()) return it->second;
    return nullptr;
}

// ---- world ----

World::World() {
    // Bullet keeps the raw pointers passed along here, so the configuration, dispatcher,
    // broadphase, filter and solver have to outlive world_.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&NearCallback);
    filter_ = std::make_unique<PairFilter>();
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, 0, 0));  // per body, see SyncBody
    g_world = this;
    // These hooks are process-wide and stay installed after the world is gone. The shape filter
    // therefore tests g_world before using it.
    gCompoundChildShapePairCallback = &ChildShapePair;
    gCompoundCompoundChildShapePairCallback = &ChildShapePair;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
}

World::~World() {
    // Bullet's world must not outlive objects it still lists, so take everything out first.
    for (auto& e : colliders_) {
        if (e->object) world_->removeCollisionObject(e->object.get());
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
    }
    // Components may be gone already (a process reset); their pointers are not followed here.
    colliders_.clear();
    bodies_.clear();
    // The check leaves the pointer alone when a different world has taken it over.
    if (g_world == this) g_world = nullptr;
}

// Records an entry without building anything. With built still unset, SyncCollider makes the shape
// at the next step. The component's entry_ pointer stays valid when colliders_ grows, because the
// vector holds owning pointers and not the entries themselves.
void World::AddCollider(Collider* c) {
    if (c->entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->id = c->GetInstanceID();
    c->entry_ = e.get();
    colliders_.push_back(std::move(e));
}

// Teardown comes first because the owner's lists still point at the entry. The pair's record in
// touching_ stays, so the next step finds the contact missing and queues the exit.
void World::RemoveCollider(Collider* c) {
    ColliderEntry* e = c->entry_;
    if (!e) return;
    TeardownCollider(*e);
    c->entry_ = nullptr;
    std::erase_if(colliders_, [e](const auto& p) { return p.get() == e; });
}

void World::AddBody(Rigidbody* rb) {
    if (rb->entry_) return;
    // The rejected rigidbody keeps a null entry_. RemoveBody then returns early for it and leaves
    // the registered one's bodyOf_ record alone.
    if (bodyOf_.count(rb->gameObject())) {
        Log::Warning("A GameObject holds one Rigidbody; the second one on '" + rb->gameObject()->name +
                     "' takes no part in the simulation");
        return;
    }
    auto b = std::make_unique<BodyEntry>();
    b->rb = rb;
    b->id = rb->GetInstanceID();
    rb->entry_ = b.get();
    bodies_.push_back(std::move(b));
    bodyOf_.emplace(rb->gameObject(), rb);
}

void World::RemoveBody(Rigidbody* rb) {
    BodyEntry* b = rb->entry_;
    if (!b) return;
    // Its colliders become static (or join a body further up) at the next step.
    std::vector<ColliderEntry*> owned = b->solids;
    // A copy, since TeardownCollider erases entries from the very lists it was made from.
    owned.insert(owned.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderEntry* e : owned) TeardownCollider(*e);
    if (b->body) {
        TakeOut(*b);
        // Keeps the motion in the component. RebuildBody starts a new Bullet body from these
        // values if the rigidbody is registered again.
        rb->velocity_ = V(b->body->getLinearVelocity());
        rb->angularVelocity_ = V(b->body->getAngularVelocity());
    }
    rb->entry_ = nullptr;
    std::erase_if(bodies_, [b](const auto& p) { return p.get() == b; });
    bodyOf_.erase(rb->gameObject());
}

void World::Teleport(Rigidbody* rb) {
    BodyEntry* b = EntryOf(rb);
    if (!b || !b->body) return;
    Transform* t = rb->transform();
    // Recording the pose as synced keeps SyncBody from taking the teleport for a move at the next
    // step.
    b->syncedPos = t->position();
    b->syncedRot = t->rotation();
    btTransform tr = Pose(b->syncedPos, b->syncedRot);
    b->body->setWorldTransform(tr);
    // Bullet derives a kinematic body's velocity from the distance to this earlier pose. Setting
    // both alike makes the teleport push nothing.
    b->body->setInterpolationWorldTransform(tr);
    b->body->activate(true);
}

// ---- filtering ----

bool World::PairAllowed(const ColliderEntry& a, const ColliderEntry& b) const {
    // Colliders of one body never touch each other. Two colliders without a body are rejected
    // further down as well, since neither can move by simulation.
    if (a.owner && a.owner == b.owner) return false;
    const Rigidbody* ra = a.owner ? a.owner->rb : nullptr;
    const Rigidbody* rb = b.owner ? b.owner->rb : nullptr;
    if (!ra && !rb) return false;
    if ((ra && !ra->detectCollisions) || (rb && !rb->detectCollisions)) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (PairIgnored(a.id, b.id)) return false;
    // A trigger needs a rigidbody on one side, of either kind. A solid pair needs a dynamic one: a
    // kinematic platform against a static wall passes as a trigger pair but not as a solid one.
    if (a.trigger() || b.trigger()) return true;
    return (a.owner && !a.owner->kinematic) || (b.owner && !b.owner->kinematic);
}

namespace {
// The colliders behind one Bullet object: itself, or a body's solid children.
struct EntryList {
    // Borrowed pointer into the caller's variable or the body's solids, valid until either
    // changes.
    ColliderEntry* const* items = nullptr;
    size_t count = 0;
    BodyEntry* owner = nullptr;
};

// The caller provides single because a lone collider has no array to point into, so that variable
// must live as long as the returned list. An object with neither tag gives an empty list.
EntryList ListOf(const btCollisionObject* o, ColliderEntry*& single) {
    EntryList l;
    if (o->getUserIndex() == kObjectCollider) {
        single = static_cast<ColliderEntry*>(o->getUserPointer());
        l.items = &single;
        l.count = 1;
        l.owner = single->owner;
    } else if (o->getUserIndex() == kObjectBody) {
        auto* b = static_cast<BodyEntry*>(o->getUserPointer());
        // Triggers are not part of this list. Each has a Bullet object of its own and arrives
        // through the branch above.
        l.items = b->solids.data();
        l.count = b->solids.size();
        l.owner = b;
    }
    return l;
}
}  // namespace

bool World::ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const {
    ColliderEntry *sa = nullptr, *sb = nullptr;
    EntryList la = ListOf(a, sa), lb = ListOf(b, sb);
    // A body holding just its placeholder has no entries and pairs with nothing. Gaining a solid
    // collider takes the body out and adds it again, so the question is then asked anew.
    if (la.count == 0 || lb.count == 0) return false;
    if (!la.owner && !lb.owner) return false;
    return la.owner != lb.owner;
}

bool World::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
    ColliderEntry *sa = nullptr, *sb = nullptr;
    EntryList la = ListOf(a, sa), lb = ListOf(b, sb);
    // One allowed pair is enough to let the two objects through. In a compound, ChildShapePair
    // then drops the children that may not touch.
    for (size_t i = 0; i < la.count; ++i)
        for (size_t j = 0; j < lb.count; ++j)
            if (PairAllowed(*la.items[i], *lb.items[j])) return true;
    return false;
}

ColliderEntry* World::Resolve(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kObjectCollider) return static_cast<ColliderEntry*>(o->getUserPointer());
    if (o->getUserIndex() != kObjectBody) return nullptr;
    auto* b = static_cast<BodyEntry*>(o->getUserPointer());
    // Child indices equal positions in solids because RebuildBody adds the shapes in that order.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
    // A shape used without a compound reports no child index, and then the sole solid is meant.
    // With several solids a bad index cannot be resolved, and the caller skips the contact.
    return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

void World::WakeTouching(const btCollisionObject* o) {
    // A sleeping body does not notice that its support moved or vanished, so contact partners are
    // woken explicitly. Callers that remove the object do this first, while its manifolds still
    // exist.
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
    // Sleeping bodies that a new or moved static collider now overlaps.
    if (o->isStaticOrKinematicObject() && o->getBroadphaseHandle()) {
        // A new overlap has no manifold yet, so bounding boxes are compared instead. This may wake
        // a body that is near without touching, which just costs it some awake time.
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        for (auto& b : bodies_) {
            if (!b->inWorld || b->kinematic || b->body->isActive()) continue;
            btVector3 bmn, bmx;
            b->body->getAabb(bmn, bmx);
            if (TestAabbAgainstAabb2(mn, mx, bmn, bmx)) b->body->activate(true);
        }
    }
}

void World::CleanPairs(btCollisionObject* o) {
    if (!o || !o->getBroadphaseHandle()) return;
    // Has to precede the cleaning, which frees the manifolds that WakeTouching reads.
    WakeTouching(o);
    o->activate(true);
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
}

void World::OnPairFilterChanged(const Collider* a, const Collider* b) {
    // Only the pair of Bullet objects carrying the two colliders loses its cached contacts.
    auto objectOf = [](const Collider* c) -> btCollisionObject* {
        ColliderEntry* e = EntryOf(c);
        if (!e) return nullptr;
        // A static collider or a trigger has its own object, while a solid under a rigidbody is
        // carried by the body. Null means that nothing in the world carries it at the moment.
        if (e->object) return e->object.get();
        return e->owner && e->owner->inWorld ? e->owner->body.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (!oa || !ob || oa == ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
        cache->cleanOverlappingPair(*pair, dispatcher_.get());
    // Bullet skips a pair when both sides are inactive. Without waking, the dropped contacts would
    // not be made again even where the pair is still allowed.
    for (btCollisionObject* o : {oa, ob})
        if (!o->isStaticOrKinematicObject()) o->activate(true);
}

void World::OnLayerMatrixChanged() {
    // The broadphase filter does not look at layers, so the pair list itself stays right and just
    // the cached contacts are dropped.
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
    for (auto& b : bodies_)
        if (b->inWorld && !b->kinematic) b->body->activate(true);
}

// ---- mirroring ----

void World::TakeOut(BodyEntry& b) {
    if (!b.inWorld) return;
    // The Bullet body survives removal with its velocity and pose, so PutIn can bring it back.
    // Partners are woken first because removal drops their contacts.
    WakeTouching(b.body.get());
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void World::PutIn(BodyEntry& b) {
    // Bullet sorts a body by its static and kinematic flags when it is added, so those flags must
    // be final before this point.
    if (b.inWorld) return;
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
}

// Undoes BuildCollider but keeps the entry registered, and does nothing harmful to an entry that
// was not built. The owner must still be alive, which is why RemoveBody calls this before erasing
// its entry.
void World::TeardownCollider(ColliderEntry& e) {
    if (e.object) {
        WakeTouching(e.object.get());
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.owner) {
        BodyEntry& b = *e.owner;
        // Goes by the role the collider was built with. The component's isTrigger may have changed
        // since, and would point to the wrong list.
        if (e.builtTrigger) {
            std::erase(b.triggers, &e);
        } else {
            // The compound still points at this shape: keep the body out until it is rebuilt.
            TakeOut(b);
            std::erase(b.solids, &e);
            b.dirty = true;
        }
    }
    e.owner = nullptr;
    e.childIndex = -1;
    e.shape.reset();
    e.built = false;
}

// Expects an entry that is new or torn down. A solid with an owner becomes a child of the body's
// compound. A trigger, or a collider without a rigidbody, becomes a collision object of its own.
void World::BuildCollider(ColliderEntry& e, BodyEntry* owner) {
    Collider& c = *e.collider;
    float radius;
    Vector3 half;
    ScaledSize(c, radius, half);
    if (c.shape() == Collider::Shape::Sphere) e.shape = std::make_unique<btSphereShape>(radius);
    else e.shape = std::make_unique<btBoxShape>(Bt(half));
    e.shape->setUserIndex(kShapeCollider);
    e.shape->setUserPointer(&e);
    e.built = true;
    e.owner = owner;
    // Kept beside the pointer because a new BodyEntry may be allocated at the address of a freed
    // one.
    e.builtOwnerId = owner ? owner->id : 0;
    e.builtTrigger = c.isTrigger;
    e.builtRadius = radius;
    e.builtHalfExtents = half;
    e.layer = c.gameObject()->layer;

    if (owner && !e.builtTrigger) {
        PoseInBody(c, owner->rb->transform(), e.pos, e.rot);
        // Sorting by id makes child order, and with it the solid whose material the body uses,
        // independent of the order of registration.
        auto pos = std::lower_bound(owner->solids.begin(), owner->solids.end(), &e,
                                    [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
        owner->solids.insert(pos, &e);
        // The body waits outside the world until RebuildBody gives it a shape that includes the
        // new child.
        TakeOut(*owner);
        owner->dirty = true;
        return;
    }
    WorldShape ws = ShapeOf(c);
    e.pos = ws.center;
    e.rot = ws.rotation;
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setWorldTransform(Pose(e.pos, e.rot));
    e.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                (e.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Bullet skips pairs in which both sides are inactive. Staying active lets a trigger that
    // moves onto a sleeping body still find it.
    e.object->forceActivationState(DISABLE_DEACTIVATION);
    e.object->setUserIndex(kObjectCollider);
    e.object->setUserPointer(&e);
    ApplyMaterial(e.object.get(), c.material);
    world_->addCollisionObject(e.object.get());
    if (owner) owner->triggers.push_back(&e);
    // Triggers push nothing, so sleeping bodies can stay asleep when one appears.
    if (!e.builtTrigger) WakeTouching(e.object.get());
}

void World::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    // Looked up afresh at each sync, so reparenting, or a rigidbody added or removed further up,
    // shows as a changed owner.
    BodyEntry* owner = EntryOf(OwnerOf(c));
    float radius;
    Vector3 half;
    ScaledSize(c, radius, half);
    // The size comparisons are exact on purpose: unchanged input gives the same floats again, and
    // a real change needs a new shape.
    if (!e.built || e.owner != owner || e.builtOwnerId != (owner ? owner->id : 0) || e.builtTrigger != c.isTrigger ||
        e.builtRadius != radius || e.builtHalfExtents != half) {
        TeardownCollider(e);
        BuildCollider(e, owner);
        return;
    }
    int layer = c.gameObject()->layer;
    if (layer != e.layer) {
        e.layer = layer;
        // The filters read the new layer from now on; drop contacts made under the old one.
        if (e.object) CleanPairs(e.object.get());
        else if (owner->inWorld) CleanPairs(owner->body.get());
    }
    // An entry without an object is a solid child, so owner is not null in the code below this
    // block.
    if (e.object) {
        ApplyMaterial(e.object.get(), c.material);
        WorldShape ws = ShapeOf(c);
        if (ws.center != e.pos || ws.rotation != e.rot) {
            e.pos = ws.center;
            e.rot = ws.rotation;
            e.object->setWorldTransform(Pose(e.pos, e.rot));
            if (!e.builtTrigger) WakeTouching(e.object.get());
        }
        return;
    }
    Vector3 p;
    Quaternion q;
    PoseInBody(c, owner->rb->transform(), p, q);
    // The pose is relative to the body, so moving the whole body changes nothing here. Moving the
    // collider within it needs a new compound and new inertia.
    if (p != e.pos || q != e.rot) {
        e.pos = p;
        e.rot = q;
        owner->dirty = true;
    }
}

// Runs after the colliders are synced, so solids and their poses are current. An existing Bullet
// body is kept and just gets a new shape and mass, which preserves its velocity.
void World::RebuildBody(BodyEntry& b) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    TakeOut(b);
    // One collider centred on the body is used as it is (faster pair algorithms); anything else
    // goes into a compound shape.
    bool direct = b.solids.size() == 1 && b.solids[0]->pos == Vector3{} && b.solids[0]->rot == Quaternion::Identity();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(std::max<size_t>(1, b.solids.size())));
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& s = *b.solids[i];
        // Must match the order of addChildShape, as contacts name a child by its index.
        s.childIndex = static_cast<int>(i);
        compound->addChildShape(Pose(s.pos, s.rot), s.shape.get());
    }
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
        // Bullet needs a shape and an inertia even for a body without solid colliders, which still
        // has to fall and turn.
        if (!b.placeholder) {
            b.placeholder = std::make_unique<btSphereShape>(0.05f);
            b.placeholder->setUserIndex(kShapePlaceholder);
        }
        compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
        b.placeholder->calculateLocalInertia(1, inertia);
    } else if (b.solids.size() == 1) {
        // Exact inertia of the one shape, moved to the body's origin.
        const ColliderEntry& s = *b.solids[0];
        s.shape->calculateLocalInertia(1, inertia);
        // Parallel axis theorem for mass 1: an offset of (3, 0, 0) has a squared length of 9 and
        // adds (0, 9, 9).
        btVector3 d = Bt(s.pos);
        btScalar d2 = d.length2();
        inertia += btVector3(d2 - d.x() * d.x(), d2 - d.y() * d.y(), d2 - d.z() * d.z());
    } else {
        compound->calculateLocalInertia(1, inertia);
    }
    // Stored for mass 1, so SyncBody can handle a changed mass by scaling, without a rebuild.
    b.unitInertia = V(inertia);
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    float mass = b.kinematic ? 0.0f : std::max(kMinMass, rb.mass);

    // A direct shape belongs to its ColliderEntry and the compound to the BodyEntry. Bullet holds
    // a bare pointer to either.
    btCollisionShape* shape = direct ? b.solids[0]->shape.get() : static_cast<btCollisionShape*>(compound.get());
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia * mass);
        b.syncedPos = t->position();
        b.syncedRot = t->rotation();
        ci.m_startWorldTransform = Pose(b.syncedPos, b.syncedRot);
        b.body = std::make_unique<btRigidBody>(ci);
        b.body->setUserIndex(kObjectBody);
        b.body->setUserPointer(&b);
        // Without this flag, adding the body would overwrite its gravity with the world's, which
        // is zero.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        b.body->setLinearVelocity(Bt(rb.velocity_));
        b.body->setAngularVelocity(Bt(rb.angularVelocity_));
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia * mass);
    }
    b.body->updateInertiaTensor();
    // setMassProps marks a massless body static; a kinematic one must not be.
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    if (b.kinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0);
    }
    // A Bullet object carries one material, so the solid with the lowest id sets it for the whole
    // body.
    const PhysicsMaterial mat = b.solids.empty() ? PhysicsMaterial{} : b.solids[0]->collider->material;
    ApplyMaterial(b.body.get(), mat);
    // The previous compound is freed here, after the body was pointed at the new shape. Doing it
    // earlier would leave the body with a dangling pointer.
    b.compound = direct ? nullptr : std::move(compound);
    b.dirty = false;
    PutIn(b);
    if (!b.kinematic) {
        // What was added before the body existed.
        b.body->applyCentralForce(Bt(rb.pendingForce_));
        b.body->applyTorque(Bt(rb.pendingTorque_));
        b.body->applyTorqueImpulse(Bt(rb.pendingTorqueImpulse_));
    }
    // Cleared for kinematic bodies too, so old forces do not fire when the body later becomes
    // dynamic.
    rb.pendingForce_ = {};
    rb.pendingTorque_ = {};
    rb.pendingTorqueImpulse_ = {};
}

void World::SyncBody(BodyEntry& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Transform* t = rb.transform();
    // Requested moves are written to the transform and then take the same path as direct transform
    // writes. The flag exempts them from the jump test below.
    bool moved = rb.movePosition_ || rb.moveRotation_;
    if (rb.movePosition_) t->SetPosition(*rb.movePosition_);
    if (rb.moveRotation_) t->SetRotation(*rb.moveRotation_);
    rb.movePosition_.reset();
    rb.moveRotation_.reset();

    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (p != b.syncedPos || q != b.syncedRot) {
        b.syncedPos = p;
        b.syncedRot = q;
        btTransform tr = Pose(p, q);
        body.setWorldTransform(tr);
        // A kinematic body travels (Bullet derives its velocity from the previous pose), unless its
        // transform jumped further than any body moves in one step; a dynamic one moved by game
        // code is placed.
        bool jump = b.kinematic && !moved && (V(body.getInterpolationWorldTransform().getOrigin()) - p).SqrMagnitude() >
                                                 kKinematicJump * kKinematicJump;
        // Equal current and previous poses leave no distance to derive a velocity from. A
        // kinematic transform written 3 m away is placed here, while the same 3 m requested
        // through movePosition_ still pushes what it meets.
        if (jump) {
            body.setInterpolationWorldTransform(tr);
        } else if (!b.kinematic) {
            body.setInterpolationWorldTransform(tr);
            body.activate(true);
        }
    }

    const PhysicsMaterial mat = b.solids.empty() ? PhysicsMaterial{} : b.solids[0]->collider->material;
    ApplyMaterial(&body, mat);
    if (!b.kinematic) {
        // Inertia grows in proportion to mass, so the stored unit value is simply multiplied.
        if (rb.mass != b.mass) {
            b.mass = rb.mass;
            float m = std::max(kMinMass, rb.mass);
            body.setMassProps(m, Bt(b.unitInertia) * m);
            body.updateInertiaTensor();
        }
        // Set at each step so that changes to the settings or to useGravity take effect without
        // any notification.
        body.setGravity(rb.useGravity ? Bt(S().settings.gravity) : btVector3(0, 0, 0));
        body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
        using C = RigidbodyConstraints;
        Vector3 lin = AxisFactors(rb.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        Vector3 ang = AxisFactors(rb.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        body.setLinearFactor(Bt(lin));
        body.setAngularFactor(Bt(ang));
        // The factors stop new impulses but leave existing velocity alone. With x frozen, a
        // velocity of (3, 1, 0) becomes (0, 1, 0) here instead of drifting on.
        if (lin != Vector3::One()) body.setLinearVelocity(body.getLinearVelocity() * Bt(lin));
        if (ang != Vector3::One()) body.setAngularVelocity(body.getAngularVelocity() * Bt(ang));
    }
    // Taken before the solver changes it, so that relativeVelocity reports how fast the two met
    // and not how they parted.
    b.preStepVelocity = V(body.getLinearVelocity());
}

void World::Sync(float dt) {
    // Colliders go first because they fill the owners' lists and set the dirty flags that decide
    // which bodies are rebuilt below.
    for (auto& e : colliders_) SyncCollider(*e);
    for (auto& b : bodies_) {
        if (b->dirty || !b->body || b->rb->isKinematic != b->kinematic) RebuildBody(*b);
        SyncBody(*b, dt);
    }
}

void World::WriteBack() {
    for (auto& b : bodies_) {
        // Kinematic bodies follow their transform and not the reverse. A sleeping body has not
        // moved, so its transform is left untouched.
        if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
        Rigidbody& rb = *b->rb;
        Transform* t = rb.transform();
        const btTransform& tr = b->body->getWorldTransform();
        t->SetPosition(V(tr.getOrigin()));
        // Leaving a frozen rotation alone keeps the conversion to Bullet and back from adding
        // rounding drift to the transform.
        if (!rb.freezeRotation()) t->SetRotation(Q(tr.getRotation()));
        // Read back what the transform holds, so rounding through a parent is not taken for a move.
        b->syncedPos = t->position();
        b->syncedRot = t->rotation();
    }
}

// ---- step ----

void World::Step(float dt) {
    // Also rejects a NaN dt.
    if (!(dt > 0)) return;
    // Forget ignored pairs whose colliders are gone.
    std::erase_if(S().settings.ignoredPairs, [](const auto& kv) { return !kv.second.a || !kv.second.b; });
    Sync(dt);
    // At most one substep, as long as dt itself: Bullet advances by dt and leaves no remainder to
    // interpolate.
    world_->stepSimulation(dt, 1, dt);
    WriteBack();
    // Last, so that hooks see the transforms of the finished step.
    GatherAndDispatch();
}

void World::GatherAndDispatch() {
    // All contacts are gathered before a single hook runs, since hooks may change the scene that
    // the manifolds and entries describe.
    std::map<PairKey, Touch> current;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderEntry* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderEntry* c1 = Resolve(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool trigger = c0->trigger() || c1->trigger();
            // A gap of 0.005 counts as touching for solids but not for a trigger, which needs the
            // surfaces to meet or overlap.
            if (pt.getDistance() > (trigger ? 0.0f : kTouchDistance)) continue;
            // Asked again per collider, because objects are let through when just one of their
            // pairs is allowed.
            if (!PairAllowed(*c0, *c1)) continue;
            // Bullet may list the two sides in either order. Putting the lower id first gives a
            // pair the same key at each step.
            bool swap = c1->id < c0->id;
            ColliderEntry* a = swap ? c1 : c0;
            ColliderEntry* b = swap ? c0 : c1;
            // The first point creates the record and further points of the pair add to it.
            // Triggers need no contact list.
            auto [it, fresh] = current.try_emplace(PairKey{a->id, b->id}, Touch{a, b, trigger, {}});
            if (trigger) continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 normal = V(pt.m_normalWorldOnB);
            // The point is midway between the two surfaces. The stored normal points from b
            // towards a, and DeliverSide flips it for side b.
            it->second.contacts.push_back({(V(pt.getPositionWorldOnA()) + V(pt.getPositionWorldOnB())) * 0.5f,
                                           swap ? -normal : normal, pt.getDistance()});
        }
    }

    std::vector<Event> exits, enters, stays;
    for (auto& [key, rec] : touching_) {
        auto it = current.find(key);
        // When a pair changes between solid and trigger, the old kind ends with an exit and the
        // new kind starts with an enter in the same step.
        if (it == current.end() || it->second.trigger != rec.trigger) {
            Event ev{EventType::Exit, rec.trigger, rec.a, rec.b, {}, {}, {}};
            ev.idA = key.a;
            ev.idB = key.b;
            ev.toA = rec.enteredA;
            ev.toB = rec.enteredB;
            exits.push_back(std::move(ev));
        }
    }
    std::map<PairKey, PairRecord> next;
    for (auto& [key, touch] : current) {
        auto it = touching_.find(key);
        bool existed = it != touching_.end() && it->second.trigger == touch.trigger;
        // Handles and velocities are copied out of the entries here, because a hook may remove a
        // collider or body and free its entry.
        Event ev{existed ? EventType::Stay : EventType::Enter, touch.trigger, touch.a->collider, touch.b->collider,
                 std::move(touch.contacts), touch.a->owner ? touch.a->owner->preStepVelocity : Vector3{},
                 touch.b->owner ? touch.b->owner->preStepVelocity : Vector3{}};
        ev.idA = key.a;
        ev.idB = key.b;
        PairRecord rec{ev.a, ev.b, touch.trigger};
        if (existed) {
            // A stay inherits which sides had the enter, so a side that missed it gets neither
            // stays nor the exit.
            rec.enteredA = ev.toA = it->second.enteredA;
            rec.enteredB = ev.toB = it->second.enteredB;
        }
        next.emplace(key, rec);
        (existed ? stays : enters).push_back(std::move(ev));
    }
    // Replaced before the hooks run, so the enter loop can write its results into the new records.
    touching_ = std::move(next);

    // Exits go out first, then enters, then stays, so a pair that changed kind ends before it
    // begins again.
    for (const Event& e : exits) {
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
    for (const Event& e : enters) {
        bool a = DeliverSide(e, true);
        bool b = DeliverSide(e, false);
        // touching_ is only changed by Step, which callbacks cannot reenter.
        PairRecord& rec = touching_[PairKey{e.idA, e.idB}];
        // A side whose object was inactive returns false here and hears nothing more of this
        // contact until the pair parts and meets again.
        rec.enteredA = a;
        rec.enteredB = b;
    }
    for (const Event& e : stays) {
        DeliverSide(e, true);
        DeliverSide(e, false);
    }
}

}  // namespace engine::physics3d
