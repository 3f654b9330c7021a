/*
 * Rebuilds a polygon collider from the sprite's physics outlines with fewer points. Each outline
 * goes through a recursive line simplification (Douglas-Peucker), and the results replace the
 * collider's paths together. The sprite's outlines are only read, so a later call with another
 * tolerance starts again from full detail.
 */
#include "world/visual/modify_polygon_collider_shape.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {

float DistanceToLine(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
    const engine::Vector2 ab = b - a;
    const float len = ab.Magnitude();
    // When both ends coincide, as in an outline that repeats its first point, there is no line to
    // measure from and dividing by the length would fail; the distance to the point is used.
    if (len < 1e-12f) return (p - a).Magnitude();
    return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / len;
}

// Marks the point farthest from the line between first and last, then treats both halves the same
// way. The caller must have marked the two ends already.
void Keep(const std::vector<engine::Vector2>& points, size_t first, size_t last, float tolerance,
          std::vector<bool>& kept) {
    if (last <= first + 1) return;
    float worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const float d = DistanceToLine(points[i], points[first], points[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    // For (0,0), (1,0.05), (2,0) the middle point is 0.05 off the line: a tolerance of 0.1 drops
    // it, 0.01 keeps it.
    if (worst <= tolerance) return;
    kept[at] = true;
    Keep(points, first, at, tolerance, kept);
    Keep(points, at, last, tolerance, kept);
}

}  // namespace

std::vector<engine::Vector2> ModifyPolygonColliderShape::Simplify(const std::vector<engine::Vector2>& points,
                                                                  float tol) {
    if (points.size() < 3) return points;
    std::vector<bool> kept(points.size(), false);
    kept.front() = kept.back() = true;
    Keep(points, 0, points.size() - 1, tol, kept);
    std::vector<engine::Vector2> out;
    // Copying by index keeps the outline's point order, whatever order the recursion marked them
    // in.
    for (size_t i = 0; i < points.size(); ++i)
        if (kept[i]) out.push_back(points[i]);
    return out;
}

void ModifyPolygonColliderShape::UpdatePolygonColliderTolerance() {
    engine::SpriteRenderer* renderer = spriteRenderer.Get();
    engine::PolygonCollider2D* collider = polygonCollider2D.Get();
    if (!renderer || !renderer->sprite || !collider) return;
    std::vector<std::vector<engine::Vector2>> paths;
    for (const auto& shape : renderer->sprite->physicsShapes) paths.push_back(Simplify(shape, tolerance));
    collider->SetPaths(paths);
}

void ModifyPolygonColliderShape::UpdatePolygonColliderTolerance(engine::SpriteRenderer* sprite,
                                                                engine::PolygonCollider2D* collider,
                                                                float newTolerance) {
    spriteRenderer = sprite;
    polygonCollider2D = collider;
    tolerance = newTolerance;
    UpdatePolygonColliderTolerance();
}

}  // namespace game
