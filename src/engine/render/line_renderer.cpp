/*
 * Stores a line's points and reports them, and the box around them, in world space. Points are
 * kept as given and pass through the transform only when read, so moving the object moves a
 * local-space line.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    // An index outside the current count is ignored, so SetPositionCount has to come first.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3::Zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    Transform* t = transform();
    if (useWorldSpace || !t) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) out.push_back(t->TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    auto points = WorldPositions();
    if (points.empty()) return Renderer::bounds();
    Vector3 lo = points[0], hi = points[0];
    for (const Vector3& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The wider end pads the whole box in x and y: widths 0.2 and 0.6 add 0.3 on each side. The
    // absolute value keeps a negative width from shrinking it.
    float half = std::max(std::abs(startWidth), std::abs(endWidth)) * 0.5f;
    Vector3 grow{half, half, 0};
    lo -= grow;
    hi += grow;
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
