#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace engine {

// A polyline drawn with a width and a colour that run from the first point to the last. Points
// are world positions with useWorldSpace, else local to the transform; widths are world units.
// The window backend draws each segment as a band of its width (the CPU render does not draw
// lines).
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // also joins the last point to the first
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);  // new points are (0, 0, 0)
    // Out-of-range indices are ignored (reads give (0, 0, 0)).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }

    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at a fraction t of the way along the line (0 first point, 1 last).
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

    Bounds bounds() const override;  // the points, grown by half the wider end
    bool HasContent() const override { return positions.size() >= 2; }
};

}  // namespace engine
