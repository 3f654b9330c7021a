#include "engine/render/sprite_renderer.h"

#include <algorithm>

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
    Vector3 x = t->TransformPoint({r.xMax(), r.y, 0}) - o;
    Vector3 y = t->TransformPoint({r.x, r.yMax(), 0}) - o;
    return {o, x, y};
}

Bounds SpriteRenderer::bounds() const {
    Quad q = WorldQuad();
    Vector3 corners[4] = {q.origin, q.origin + q.axisX, q.origin + q.axisY, q.origin + q.axisX + q.axisY};
    Vector3 lo = corners[0], hi = corners[0];
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
