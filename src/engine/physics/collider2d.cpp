/*
 * Holds the local shape data of 2D colliders and links each collider to a Physics2DWorld through
 * its binding. Setters store the value and mark the shape as dirty; OverlapPoint and shapeCount
 * call SyncOne before they read the fixtures. Each collider type describes itself through
 * GetLocalShapes, with the offset already added. Polygon paths are split into pieces when they are
 * set, not when the shapes are asked for.
 */
#include "engine/physics/collider2d.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d_world.h"
#include "engine/physics/polygon_decomposition2d.h"

namespace engine {

namespace {
// The world this binding belongs to, if it still exists and the collider is in it.
Physics2DWorld* WorldOf(const detail::Collider2DBinding& b) {
    if (!b.registered) return nullptr;
    auto w = b.world.lock();
    // The shared pointer ends with this function, so the raw pointer is good only while something
    // else owns the world.
    return w.get();
}
}  // namespace

Collider2D::Collider2D() : binding_(std::make_unique<detail::Collider2DBinding>()) {}

Collider2D::~Collider2D() {
    // Normally OnDisable has taken the collider out; a process reset destroys without hooks.
    if (auto w = binding_->world.lock()) w->Unregister(this, false);
    // Ignored pairs hold instance ids and live in the settings, outside the world, so they have to
    // be removed separately. The flag spares other colliders the search through the list.
    if (binding_->inIgnoreList) {
        int id = GetInstanceID();
        std::erase_if(Physics2DWorld::Settings().ignoredPairs,
                      [id](const std::pair<int, int>& p) { return p.first == id || p.second == id; });
    }
}

void Collider2D::OnEnable() { Physics2DWorld::Get().Register(this); }

void Collider2D::OnDisable() {
    // Uses the world kept in the binding instead of Physics2DWorld::Get; if that world is gone,
    // there is nothing to leave.
    if (auto w = binding_->world.lock()) w->Unregister(this, true);
}

// Only raises a flag and touches no fixture, so the setters also work while the collider is in no
// world.
void Collider2D::MarkShapeChanged() { binding_->shapeDirty = true; }

void Collider2D::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    MarkShapeChanged();
}

void Collider2D::SetOffset(Vector2 value) {
    if (offset_ == value) return;
    offset_ = value;
    MarkShapeChanged();
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& value) {
    // Unlike the other setters this one does not compare first, so setting an equal material still
    // marks the shape.
    material_ = value;
    MarkShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return Physics2DWorld::LiveRigidbodyFor(this); }

Bounds Collider2D::bounds() const {
    Physics2DWorld* w = WorldOf(*binding_);
    return w ? w->BoundsOf(const_cast<Collider2D*>(this)) : Bounds{};
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    Physics2DWorld* w = WorldOf(*binding_);
    if (!w) return false;
    // Must come before the body and fixtures are read, since a setter may have left the shape only
    // marked as dirty.
    w->SyncOne(const_cast<Collider2D*>(this));
    if (!binding_->body || !binding_->body->IsEnabled()) return false;
    for (b2Fixture* f : binding_->fixtures)
        if (w->FixtureContainsPoint(f, {worldPoint.x, worldPoint.y})) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    Physics2DWorld* w = WorldOf(*binding_);
    return w && w->IsTouching(this, other);
}

int Collider2D::shapeCount() const {
    Physics2DWorld* w = WorldOf(*binding_);
    if (!w) return 0;
    w->SyncOne(const_cast<Collider2D*>(this));
    // Counts the fixtures in the binding, not the paths or local shapes, so it is 0 while the
    // collider is in no world.
    return static_cast<int>(binding_->fixtures.size());
}

// ---- circle ----

void CircleCollider2D::SetRadius(float value) {
    // The sign is dropped before the comparison, so setting -2 on a radius of 2 is no change.
    value = std::abs(value);
    if (radius_ == value) return;
    radius_ = value;
    MarkShapeChanged();
}

void CircleCollider2D::GetLocalShapes(std::vector<ColliderShape2D>& out) const {
    ColliderShape2D s;
    s.circle = true;
    s.center = offset();
    s.radius = radius_;
    out.push_back(std::move(s));
}

// ---- box ----

void BoxCollider2D::SetSize(Vector2 value) {
    value = {std::abs(value.x), std::abs(value.y)};
    if (size_ == value) return;
    size_ = value;
    MarkShapeChanged();
}

void BoxCollider2D::GetLocalShapes(std::vector<ColliderShape2D>& out) const {
    Vector2 h = size_ / 2, o = offset();
    ColliderShape2D s;
    // Corners run counter-clockwise from the lower left. Size (2, 4) with offset (1, 0) gives h =
    // (1, 2) and the corners (0, -2), (2, -2), (2, 2), (0, 2).
    s.points = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(s));
}

// ---- polygon ----

void PolygonCollider2D::SetPathCount(int count) {
    if (count < 0) count = 0;
    if (count == pathCount()) return;
    // Growing appends empty paths, which yield no shapes until SetPath fills them; shrinking drops
    // the paths at the end.
    paths_.resize(static_cast<size_t>(count));
    MarkShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) return {};
    return paths_[static_cast<size_t>(index)].points;
}

const std::vector<std::vector<Vector2>>& PolygonCollider2D::GetPathPieces(int index) const {
    // Static, because the function returns a reference and needs an empty list that outlives the
    // call.
    static const std::vector<std::vector<Vector2>> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths_[static_cast<size_t>(index)].pieces;
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (auto& p : paths_) n += static_cast<int>(p.points.size());
    return n;
}

bool PolygonCollider2D::Rebuild(Path& path, int index) {
    // Cleared first so that pieces of the former points don't survive. An empty path is valid and
    // simply has no pieces.
    path.pieces.clear();
    if (path.points.empty()) return true;
    std::string why;
    if (PolygonDecomposition2D::Decompose(path.points, path.pieces, &why)) return true;
    Log::Error("PolygonCollider2D on '" + name() + "': path " + std::to_string(index) + " refused: " + why);
    return false;
}

bool PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    // SetPath never adds a path: with 3 paths only 0 to 2 are accepted, so the count has to be
    // raised with SetPathCount beforehand.
    if (index < 0 || index >= pathCount()) {
        Log::Error("PolygonCollider2D on '" + name() + "': path index " + std::to_string(index) +
                   " is outside 0.." + std::to_string(pathCount() - 1));
        return false;
    }
    Path& path = paths_[static_cast<size_t>(index)];
    // The points are stored before they are checked, so GetPath returns them even when Rebuild
    // refuses the path and this returns false.
    path.points = std::move(points);
    MarkShapeChanged();
    return Rebuild(path, index);
}

bool PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& paths) {
    paths_.assign(paths.size(), Path{});
    bool ok = true;
    for (size_t i = 0; i < paths.size(); ++i) {
        paths_[i].points = paths[i];
        // Rebuild stands left of && so that it runs for every path, even after one was refused;
        // one bad path neither stops the others nor hides its own log line.
        ok = Rebuild(paths_[i], static_cast<int>(i)) && ok;
    }
    MarkShapeChanged();
    return ok;
}

void PolygonCollider2D::GetLocalShapes(std::vector<ColliderShape2D>& out) const {
    Vector2 o = offset();
    for (auto& path : paths_)
        for (auto& piece : path.pieces) {
            ColliderShape2D s;
            s.points.reserve(piece.size());
            // The offset is added to a copy and the stored pieces stay without it, which is why
            // SetOffset need not split the paths again.
            for (Vector2 p : piece) s.points.push_back(p + o);
            out.push_back(std::move(s));
        }
}

}  // namespace engine
