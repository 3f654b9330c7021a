#pragma once

// Engine-internal: the Bullet side of the 3D physics. Included by the physics sources only (game
// code uses physics.h), so Bullet's headers stay out of the public ones.

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class GameObject;
class Rigidbody;

namespace physics3d {

// A collider's shape in world space, from its transform (shared by queries and the mirror).
struct WorldShape {
    Collider::Shape kind = Collider::Shape::Sphere;
    Vector3 center;
    Quaternion rotation;
    float radius = 0;     // spheres
    Vector3 halfExtents;  // boxes
};
WorldShape ShapeOf(const Collider& c);
// Scaled size only: sphere radius, or box half extents.
void ScaledSize(const Collider& c, float& radius, Vector3& halfExtents);

struct BodyEntry;

// One contact point of a pair found after a step, oriented for the pair's first (lower id) side.
struct ContactSample {
    Vector3 point;
    Vector3 normal;  // towards the first side
    float separation = 0;
};

// Mirror of one live collider.
struct ColliderEntry {
    Collider* collider = nullptr;
    int id = 0;
    BodyEntry* owner = nullptr;  // null: static
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static solids and every trigger; body solids are compound children
    int childIndex = -1;
    // What the Bullet side was built from; a difference rebuilds it.
    bool built = false;
    int builtOwnerId = 0;
    bool builtTrigger = false;
    float builtRadius = 0;
    Vector3 builtHalfExtents;
    Vector3 pos;  // world pose (own object) or pose in the body (compound child)
    Quaternion rot;
    int layer = 0;
    bool trigger() const { return builtTrigger; }
};

// Mirror of one live rigidbody.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    int id = 0;
    std::unique_ptr<btCompoundShape> compound;  // null when the body's one collider is its shape
    std::unique_ptr<btCollisionShape> placeholder;  // the only child of a body without solid colliders
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool dirty = true;  // compound or mass properties to rebuild
    bool kinematic = false;
    float mass = 1;
    Vector3 unitInertia;  // local inertia for a mass of 1
    std::vector<ColliderEntry*> solids;  // by collider id; index = compound child index
    std::vector<ColliderEntry*> triggers;
    Vector3 syncedPos;  // the transform pose the body was last placed at or wrote
    Quaternion syncedRot;
    Vector3 preStepVelocity;
};

// Process-wide settings, kept apart from the (lazy) world.
struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> layerMasks = [] {
        std::array<uint32_t, 32> a{};
        a.fill(0xffffffffu);
        return a;
    }();
    struct Ignored {
        Handle<Collider> a, b;
    };
    std::map<std::pair<int, int>, Ignored> ignoredPairs;  // by instance ids, lower first
};
Settings& GetSettings();
bool LayersCollide(int a, int b);
bool PairIgnored(int idA, int idB);

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // One fixed step: mirror the scene, step Bullet, write poses back, send callbacks.
    void Step(float dt);

    // Drop cached contacts after a filter change (IgnoreCollision, layer matrix).
    void OnPairFilterChanged(const Collider* a, const Collider* b);
    void OnLayerMatrixChanged();

    // Rigidbody calls.
    void Teleport(Rigidbody* rb);

    const std::vector<std::unique_ptr<ColliderEntry>>& colliders() const { return colliders_; }

    static ColliderEntry* EntryOf(const Collider* c) { return c ? c->entry_ : nullptr; }
    static BodyEntry* EntryOf(const Rigidbody* rb);
    // The live Rigidbody on the collider's object or the nearest parent.
    static Rigidbody* OwnerOf(const Collider& c);

    // Filtering (also used from Bullet's callbacks).
    bool PairAllowed(const ColliderEntry& a, const ColliderEntry& b) const;
    bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ObjectsMayPair(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct PairKey {
        int a, b;  // collider ids, a < b
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touch {
        ColliderEntry* a;
        ColliderEntry* b;
        bool trigger;
        std::vector<ContactSample> contacts;
    };
    struct PairRecord {
        Handle<Collider> a, b;
        bool trigger = false;
        // Which sides were sent the enter; only they are sent the exit.
        bool enteredA = false, enteredB = false;
    };

    void Sync(float dt);
    void SyncCollider(ColliderEntry& e);
    void BuildCollider(ColliderEntry& e, BodyEntry* owner);
    void TeardownCollider(ColliderEntry& e);
    void RebuildBody(BodyEntry& b);
    void SyncBody(BodyEntry& b, float dt);
    void TakeOut(BodyEntry& b);
    void PutIn(BodyEntry& b);
    void WakeTouching(const btCollisionObject* o);
    void CleanPairs(btCollisionObject* o);
    void WriteBack();
    void GatherAndDispatch();
    ColliderEntry* Resolve(const btCollisionObject* o, int childIndex) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<BodyEntry>> bodies_;          // registration order
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;   // registration order
    std::map<PairKey, PairRecord> touching_;
    // Live rigidbodies by object, for the owner walk of every collider each step.
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf_;
};

// The world, created on first use after a process reset (null from CurrentWorld until then).
World& GetWorld();
World* CurrentWorld();

}  // namespace physics3d
}  // namespace engine
