#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Splits a simple polygon outline (concave or convex, either winding) into convex pieces that the
// 2D physics can use: ear clipping into triangles, then neighbouring pieces merged across their
// shared diagonals while the union stays convex and within the vertex limit (Hertel-Mehlhorn).
// No vertices are added, so the pieces cover exactly the outline's area.
//
// Refused outlines (false and a reason): fewer than 3 distinct points, zero area, edges that cross
// or touch each other (self-intersecting, a figure eight, a spike folding back on itself).
// Repeated points and points on a straight line between their neighbours are dropped first.
class PolygonDecomposition2D {
public:
    static constexpr int kMaxPieceVertices = 8;  // the physics' limit for one convex polygon

    // Pieces come out counter-clockwise, each strictly convex with 3..maxVertices vertices.
    static bool Decompose(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces,
                          std::string* error = nullptr, int maxVertices = kMaxPieceVertices);

    // Positive for a counter-clockwise outline.
    static float SignedArea(const std::vector<Vector2>& polygon);
    // True for a convex outline of either winding (straight runs allowed, at least 3 points).
    static bool IsConvex(const std::vector<Vector2>& polygon);
    // True when no two edges cross or touch other than neighbours at their shared point.
    static bool IsSimple(const std::vector<Vector2>& polygon);
    // The outline without repeated points and without points on a straight run.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& outline);
};

}  // namespace engine
