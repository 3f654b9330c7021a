/*
 * Turns the sprite's local rectangle into a world-space quad, from which the bounds follow.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/transform.h"

namespace engine {

SpriteRenderer::Quad SpriteRenderer::WorldQuad() const {
    Transform* t = transform();
    if (!t || !sprite) {
        Vector3 p = t ? t->position() : Vector3::Zero();
        return {p, Vector3::Zero(), Vector3::Zero()};
    }
    Rect r = sprite->localRect();
    // Through TransformPoint so that every parent's rotation and scale apply.
    Vector3 o = t->TransformPoint({r.x, r.y, 0});
    // Subtracting the origin removes the translation and leaves a pure edge: a centred sprite 1
    // unit wide, unrotated at x = 10 with scale 2, has corners at 9 and 11, so the axis is 2 long.
    Vector3 x = t->TransformPoint({r.xMax(), r.y, 0}) - o;
    Vector3 y = t->TransformPoint({r.x, r.yMax(), 0}) - o;
    return {o, x, y};
}

Bounds SpriteRenderer::bounds() const {
    const Quad q = WorldQuad();
    return QuadBounds(q.origin, q.axisX, q.axisY);
}

}  // namespace engine
