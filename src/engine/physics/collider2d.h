#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody2D;
class Physics2DWorld;
namespace detail {
struct Collider2DBinding;
}

// Surface of a collider in contacts.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;  // 0 no bounce, 1 full bounce
};

// One convex shape of a collider, in its object's local space with the offset applied.
struct ColliderShape2D {
    bool circle = false;
    Vector2 center;               // circles
    float radius = 0;             // circles
    std::vector<Vector2> points;  // polygons: convex, counter-clockwise, 3..8 points
};

// A 2D collision shape on a GameObject. It takes part in the 2D physics while it is live (from
// OnEnable to OnDisable: enabled, its object active in the hierarchy). The object's transform is
// applied to the shape: world position x/y, the z rotation and the scale (the full projection of
// the transform onto the xy plane, so mirrored and non-uniform scales work; a circle takes the
// larger of its two axis scales).
//
// The shape sits on the nearest live Rigidbody2D on its object or a parent (attachedRigidbody),
// else on a static body of its own that follows the transform. Shapes follow their transforms at
// the start of each fixed physics step and before every query, so a collider moved since the last
// step is where its transform says when a query runs.
//
// A shape that has degenerated (a zero scale while a scale tween starts, say) takes no part until
// it is usable again; nothing is logged for that.
class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    // A trigger reports OnTriggerEnter2D/Stay2D/Exit2D instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Shift of the shape in the object's local space (scaled with it).
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 value);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void SetSharedMaterial(const PhysicsMaterial2D& value);

    // The nearest live Rigidbody2D on this object or its parents, or null.
    Rigidbody2D* attachedRigidbody() const;
    // World axis-aligned box around the shapes (z: the object's world z, no depth). Zero bounds
    // while the collider is not live.
    Bounds bounds() const;
    // True when the world point lies inside (or on the edge of) one of the shapes; false while the
    // collider is not live or its rigidbody is not simulated.
    bool OverlapPoint(Vector2 worldPoint) const;
    // True while this collider and `other` are in contact (a touching or overlapping pair whose
    // Enter was reported and whose Exit was not yet).
    bool IsTouching(const Collider2D* other) const;
    // The number of convex shapes in the physics world now (0 while not live or degenerate).
    int shapeCount() const;

    // The convex shapes in local space (offset applied), as the physics will use them.
    virtual void GetLocalShapes(std::vector<ColliderShape2D>& out) const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Subclasses call this when their shape data changes.
    void MarkShapeChanged();

private:
    friend class Physics2DWorld;
    std::unique_ptr<detail::Collider2DBinding> binding_;
    bool isTrigger_ = false;
    Vector2 offset_;
    PhysicsMaterial2D material_;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);  // negative values are taken as their size
    void GetLocalShapes(std::vector<ColliderShape2D>& out) const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 value);  // negative values are taken as their size
    void GetLocalShapes(std::vector<ColliderShape2D>& out) const override;

private:
    Vector2 size_{1, 1};
};

// One or more closed outlines (paths) of points in local space, either winding; a concave path is
// split into convex pieces (PolygonDecomposition2D). A path that is degenerate or crosses itself
// is refused with a log line and adds no shape; the other paths still work. Paths are separate
// solid areas (a path inside another adds nothing and makes no hole). Starts with no path.
class PolygonCollider2D final : public Collider2D {
public:
    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Grows with empty paths or drops the last ones.
    void SetPathCount(int count);
    // The points of a path as set (empty for an index out of range).
    std::vector<Vector2> GetPath(int index) const;
    // Sets one path (index in [0, pathCount)); false when the index is out of range or the path is
    // refused.
    bool SetPath(int index, std::vector<Vector2> points);
    // Replaces all paths (a sprite's physics-shape outlines, say); false when any path is refused.
    bool SetPaths(const std::vector<std::vector<Vector2>>& paths);
    // The convex pieces of a path in local space (no offset); empty for a refused path.
    const std::vector<std::vector<Vector2>>& GetPathPieces(int index) const;
    // The total number of points over all paths.
    int GetTotalPointCount() const;

    void GetLocalShapes(std::vector<ColliderShape2D>& out) const override;

private:
    struct Path {
        std::vector<Vector2> points;
        std::vector<std::vector<Vector2>> pieces;
    };
    bool Rebuild(Path& path, int index);
    std::vector<Path> paths_;
};

}  // namespace engine
