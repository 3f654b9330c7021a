#pragma once

// Engine-internal: the Box2D world behind Physics2D and the physics state of the 2D components.
// Game code uses physics2d.h.

#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"

namespace engine {

class Transform;

namespace detail {

// x' = m * x + t on the xy plane.
struct Affine2D {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    Vector2 t;
    Vector2 Apply(Vector2 v) const { return {m00 * v.x + m01 * v.y + t.x, m10 * v.x + m11 * v.y + t.y}; }
};

// A transform seen by the 2D physics: its full local-to-world map projected onto xy, its rotation
// about z (radians) and its world z.
struct Pose2D {
    Affine2D world;
    float angle = 0;
    float z = 0;
};
Pose2D PoseOf(const Transform* t);

struct Collider2DBinding {
    std::weak_ptr<Physics2DWorld> world;
    bool registered = false;
    b2Body* ownBody = nullptr;         // static body of a collider without a rigidbody
    b2Body* body = nullptr;            // where the fixtures are: ownBody or the rigidbody's
    Rigidbody2D* rigidbody = nullptr;  // the rigidbody whose body holds the fixtures
    std::vector<b2Fixture*> fixtures;
    bool built = false;  // fixtures made for the current binding
    bool shapeDirty = true;
    Affine2D builtRelative;  // local-to-body map the fixtures were made with
    Vector2 ownBodyPosition;
    float ownBodyAngle = 0;
    int layer = 0;
    bool inIgnoreList = false;
};

struct Rigidbody2DBinding {
    std::weak_ptr<Physics2DWorld> world;
    b2Body* body = nullptr;
    Vector2 transformPosition;  // the transform's pose when last synced or written
    float transformAngle = 0;
    b2Vec2 writtenPosition{0, 0};  // the body's pose when last written back
    float writtenAngle = 0;
    bool hasMoveTarget = false;
    Vector2 moveTarget;
    bool hasMoveRotation = false;
    float moveRotation = 0;  // radians
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
};

struct Joint2DBinding {
    std::weak_ptr<Physics2DWorld> world;
    bool registered = false;
    b2Joint* joint = nullptr;
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    bool dirty = true;
    bool warned = false;
};

}  // namespace detail

// Settings that exist before (and without) a world.
struct Physics2DSettings {
    Vector2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    uint32_t layerCollisions[32];                // bit j of entry i: layers i and j collide
    std::set<std::pair<int, int>> ignoredPairs;  // collider instance ids, lower first
    Physics2DSettings() {
        for (auto& m : layerCollisions) m = ~0u;
    }
};

class Physics2DWorld : public std::enable_shared_from_this<Physics2DWorld> {
public:
    // The world, made on first use after a reset (which also registers the fixed step).
    static Physics2DWorld& Get();
    // The world if there is one.
    static Physics2DWorld* Current();
    static Physics2DSettings& Settings();

    Physics2DWorld();
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    void Register(Collider2D* c);
    // Ends the collider's pairs (sending their Exits when sendExits) and removes its shapes.
    void Unregister(Collider2D* c, bool sendExits);
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Joint2D* j);
    void Unregister(Joint2D* j);

    void SyncAll();
    void SyncOne(Collider2D* c);
    void SyncJoint(Joint2D* j);
    void Step(float dt);

    // Rigidbody changes that need the body's mass or filtering redone.
    void ApplyMass(Rigidbody2D* rb);
    void RefilterAll();
    void Refilter(Collider2D* c);
    void ApplyGravity();
    static void SetPairIgnored(Collider2D* a, Collider2D* b, bool ignore);

    // Queries (see physics2d.h for the rules).
    enum class QueryKind { Point, Polygon, Circle };
    struct Query {
        QueryKind kind = QueryKind::Point;
        b2Vec2 point{0, 0};
        b2Vec2 vertices[4];
        int count = 0;
        float radius = 0;
    };
    std::vector<Collider2D*> Overlap(const Query& q, int layerMask);
    std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);

    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    bool PairAllowed(const Collider2D* a, const Collider2D* b) const;
    bool FixtureContainsPoint(const b2Fixture* f, b2Vec2 p) const;
    Bounds BoundsOf(Collider2D* c);
    // The nearest live rigidbody on the collider's object or its parents; the one on the object.
    static Rigidbody2D* LiveRigidbodyFor(const Collider2D* c);
    static Rigidbody2D* LiveRigidbodyOn(const GameObject* go);
    static Collider2D* ColliderOf(const b2Fixture* f) {
        return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }

    b2World& world() { return *world_; }

private:
    struct PairKey {
        int a, b;  // instance ids, a < b
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairRecord {
        Handle<Collider2D> first, second;  // first has the lower id
    };
    struct StepPair {
        Handle<Collider2D> first, second;      // first has the lower id
        std::vector<ContactPoint2D> contacts;  // normals from first toward second
        Vector2 relativeVelocity;              // second's body velocity minus first's
    };
    enum class Event { Enter, Stay, Exit };
    class Listener;
    friend class Listener;

    static PairKey KeyOf(const Collider2D* a, const Collider2D* b, bool trigger);
    void IndexBodyOf(const GameObject* go);
    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void BuildFixtures(Collider2D* c, const detail::Affine2D& toBody);
    void DestroyJoint(Joint2D* j);
    void WriteBack(Rigidbody2D* rb);
    void UpdatePairs();
    void Dispatch(Event event, const PairKey& key, const StepPair& pair);
    void DeliverBoth(Event event, const PairKey& key, const StepPair& pair);
    void Deliver(Event event, bool trigger, Collider2D* self, Collider2D* other, const StepPair& pair,
                 bool selfIsFirst);
    Vector2 BodyVelocity(const Collider2D* c) const;
    bool ColliderQueryable(const Collider2D* c, int layerMask) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    b2Body* ground_ = nullptr;            // the world end of joints without a connected body
    std::vector<Collider2D*> colliders_;  // live, by instance id
    std::vector<Rigidbody2D*> bodies_;    // live, by instance id
    // The live rigidbody of each object that has one (the earliest made when there are several),
    // so finding a collider's body costs a lookup per parent rather than a scan of components.
    std::unordered_map<const GameObject*, Rigidbody2D*> bodyOfObject_;
    std::vector<Joint2D*> joints_;                // live, by instance id
    std::map<PairKey, PairRecord> pairs_;         // pairs whose Enter was sent and Exit not yet
    std::map<PairKey, Vector2> beginVelocities_;  // this step's new solid contacts, as they met
};

}  // namespace engine
