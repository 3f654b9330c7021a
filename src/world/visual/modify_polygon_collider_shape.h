#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

// Fits a polygon collider to its sprite: one path per physics shape of the sprite, each outline
// simplified with the given tolerance (Ramer-Douglas-Peucker).
class ModifyPolygonColliderShape : public engine::Component {
public:
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<engine::PolygonCollider2D> polygonCollider2D;
    float tolerance = 0.1f;

    void UpdatePolygonColliderTolerance();
    void UpdatePolygonColliderTolerance(engine::SpriteRenderer* sprite, engine::PolygonCollider2D* collider,
                                        float newTolerance);

    // The outline with every point closer than `tolerance` to the line it would be dropped from
    // left out (first and last points kept).
    static std::vector<engine::Vector2> Simplify(const std::vector<engine::Vector2>& points, float tolerance);
};

}  // namespace game
