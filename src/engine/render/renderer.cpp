/*
 * Supplies a renderer's default answers for layer, extent and visibility. The sorting layer is
 * resolved from its name at each call, so a changed name or a new layer list takes effect without
 * any refresh.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

namespace engine {

// The constructor (not OnEnable) makes sure the render system runs, so subclasses can override
// every hook freely.
Renderer::Renderer() { RenderSystem::EnsureRegistered(); }

Renderer::~Renderer() = default;

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

Bounds Renderer::bounds() const {
    Transform* t = transform();
    return {t ? t->position() : Vector3::Zero(), Vector3::Zero()};
}

Bounds Renderer::QuadBounds(Vector3 origin, Vector3 axisX, Vector3 axisY) {
    const Vector3 corners[4] = {origin, origin + axisX, origin + axisY, origin + axisX + axisY};
    Vector3 lo = corners[0], hi = corners[0];
    // Min and max per axis are needed because an axis may point backwards, as on a mirrored
    // object: axisX (-2, 0, 0) from origin 0 gives lo.x = -2 and hi.x = 0, so centre -1 and
    // half-size 1.
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Renderer::isVisible() const { return visible_ && isActiveAndEnabled(); }

}  // namespace engine
