/*
 * Tests splitting an outline into convex pieces, along with the helper checks for area, convexity,
 * simplicity and clean-up. Small generators build outlines that go through Decompose, and the
 * result is judged by two point-in-polygon tests written here, so a mistake in the library's
 * geometry can't hide itself. Accepted outlines must be covered exactly once by counter-clockwise
 * pieces made of the outline's own points. Refused outlines must give a reason and leave no pieces
 * behind.
 */
#include "engine/physics/polygon_decomposition2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::PolygonDecomposition2D;
using engine::Vector2;
using Outline = std::vector<Vector2>;

// Even-odd test against the outline itself, independent of the code under test.
bool InsideOutline(const Outline& poly, Vector2 p) {
    // j trails i and starts at the last point, so the closing edge is tested too. Comparing both
    // ends with the same strict > counts a vertex shared by two edges once and skips level edges,
    // which also keeps b.y - a.y from being zero in the division.
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InsideConvex(const Outline& piece, Vector2 p) {
    for (size_t i = 0; i < piece.size(); ++i) {
        Vector2 a = piece[i], b = piece[(i + 1) % piece.size()];
        // The cross product is negative when p lies to the right of the edge, so this works for
        // counter-clockwise pieces only. A point on an edge counts as inside, and on a shared
        // diagonal it would count for both neighbours.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
    }
    return true;
}

Outline Regular(int n, float r, Vector2 c = {}) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        // Angles grow with i, so the points run counter-clockwise.
        float a = 2 * 3.14159265f * i / n;
        o.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return o;
}

Outline Star(int points, float outer, float inner) {
    Outline o;
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner points alternate at half the spacing of the tips: Star(5, 2, 0.8f) has
        // ten points 36 degrees apart, the even ones at radius 2.
        float a = 3.14159265f * i / points;
        float r = i % 2 ? inner : outer;
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

Outline Comb(int teeth) {  // a bar along the bottom with teeth pointing up
    Outline o{{0, 0}, {2.0f * teeth, 0}};
    // Teeth are added from right to left to keep the outline counter-clockwise; ten teeth give 42
    // points. At t = 0 the point (0, 1) is left out, because going up to (0, 3) and back down to
    // (0, 0) would run over the same line twice and the outline would no longer be simple.
    for (int t = teeth - 1; t >= 0; --t) {
        float x = 2.0f * t;
        o.push_back({x + 2, 3});
        o.push_back({x + 1, 3});
        o.push_back({x + 1, 1});
        if (t > 0) o.push_back({x, 1});
    }
    o.push_back({0, 3});
    return o;
}

struct OutlineCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold only
    // letters, digits and underscores.
    const char* name;
    Outline outline;
};

class PolygonDecompositionCoverTest : public ::testing::TestWithParam<OutlineCase> {};

// Pieces are convex, within the vertex limit, counter-clockwise, and cover the outline exactly:
// same total area, and sampled points are inside exactly one piece iff they are inside the outline.
TEST_P(PolygonDecompositionCoverTest, PiecesAreConvexAndCoverTheOutline) {
    const Outline& outline = GetParam().outline;
    std::vector<Outline> pieces;
    std::string error;
    ASSERT_TRUE(PolygonDecomposition2D::Decompose(outline, pieces, &error)) << error;
    ASSERT_FALSE(pieces.empty());

    double sum = 0;
    for (auto& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        // No limit is passed above, so this holds Decompose to a default of 8.
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(PolygonDecomposition2D::IsConvex(piece));
        float area = PolygonDecomposition2D::SignedArea(piece);
        EXPECT_GT(area, 0) << "pieces are counter-clockwise";
        sum += area;
        for (Vector2 v : piece)  // no new points
            EXPECT_NE(std::find(outline.begin(), outline.end(), v), outline.end());
    }
    // The outline may be clockwise, which makes its signed area negative, while the pieces always
    // have to be positive.
    double expected = std::abs(PolygonDecomposition2D::SignedArea(outline));
    EXPECT_NEAR(sum, expected, expected * 1e-5);

    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (Vector2 v : outline) {
        minX = std::min(minX, v.x), minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x), maxY = std::max(maxY, v.y);
    }
    for (int i = 0; i < 37; ++i)
        for (int j = 0; j < 37; ++j) {
            // Off-grid sample points so none lands exactly on a diagonal or edge.
            Vector2 p{minX + (maxX - minX) * (i + 0.31f) / 37, minY + (maxY - minY) * (j + 0.47f) / 37};
            // Equal area alone would let an overlap make up for a gap. The count tells them apart:
            // 2 is an overlap, and 0 at an inside point is a gap.
            int covering = 0;
            for (auto& piece : pieces) covering += InsideConvex(piece, p);
            EXPECT_EQ(covering, InsideOutline(outline, p) ? 1 : 0) << "at " << p.x << ", " << p.y;
        }
}

// LShapeClockwise is LShape reversed, to show that the input's winding doesn't matter. The
// twelve-gon and forty-gon are convex but exceed 8 vertices, so they must still be cut. The
// forty-gon near x = 300 and the sliver, 50 wide and at most 0.02 high, strain float precision in
// the orientation tests.
INSTANTIATE_TEST_SUITE_P(
    PolygonDecomposition, PolygonDecompositionCoverTest,
    ::testing::Values(OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                      OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
                      OutlineCase{"LShapeClockwise", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
                      OutlineCase{"UShape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
                      OutlineCase{"Star", Star(5, 2, 0.8f)},
                      OutlineCase{"ConvexTwelveGon", Regular(12, 1.5f)},
                      OutlineCase{"FortyGonFarFromOrigin", Regular(40, 0.5f, {300, -120})},
                      OutlineCase{"CombOfTenTeeth", Comb(10)},
                      OutlineCase{"ThinSliver", {{0, 0}, {50, 0}, {50, 0.02f}, {25, 0.01f}, {0, 0.02f}}}),
    [](const ::testing::TestParamInfo<OutlineCase>& p) { return std::string(p.param.name); });

TEST(PolygonDecomposition, ConvexOutlineWithinLimitStaysOnePiece) {
    Outline hexagon = Regular(6, 1);
    std::vector<Outline> pieces;
    ASSERT_TRUE(PolygonDecomposition2D::Decompose(hexagon, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 6u);
}

TEST(PolygonDecomposition, VertexLimitOfThreeGivesATriangulation) {
    Outline u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    std::vector<Outline> pieces;
    ASSERT_TRUE(PolygonDecomposition2D::Decompose(u, pieces, nullptr, 3));
    // Triangulating a simple polygon of n points without adding any takes n - 2 triangles, here 8
    // - 2 = 6.
    EXPECT_EQ(pieces.size(), u.size() - 2);
    for (auto& p : pieces) EXPECT_EQ(p.size(), 3u);
}

TEST(PolygonDecomposition, RepeatedAndStraightRunPointsAreDropped) {
    Outline messy{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 2}, {0, 2}, {0, 1}};
    // Besides the doubled points, (1, 0) goes because it lies between (0, 0) and (2, 0), and (0,
    // 1) because it lies between the last corner and the first, so the check has to wrap around
    // the end.
    Outline clean = PolygonDecomposition2D::Clean(messy);
    EXPECT_EQ(clean, (Outline{{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    std::vector<Outline> pieces;
    ASSERT_TRUE(PolygonDecomposition2D::Decompose(messy, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].size(), 4u);
}

struct RefusedCase {
    const char* name;
    Outline outline;
    // A part of the expected message, not the whole text.
    const char* reason;
};

class PolygonDecompositionRefuseTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PolygonDecompositionRefuseTest, BadOutlinesAreRefusedWithAReason) {
    // Starts with a leftover piece, so the empty check below proves that a refusal clears the
    // output.
    std::vector<Outline> pieces{{{9, 9}}};
    std::string error;
    EXPECT_FALSE(PolygonDecomposition2D::Decompose(GetParam().outline, pieces, &error));
    EXPECT_TRUE(pieces.empty());
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// OnePointRepeated and AllOnALine hold four points each, yet count as fewer than 3 because
// counting follows the clean-up. TouchingAtAPoint visits (2, 2) twice with other points between,
// so it is no repeat to drop but a self-contact.
INSTANTIATE_TEST_SUITE_P(
    PolygonDecomposition, PolygonDecompositionRefuseTest,
    ::testing::Values(
        RefusedCase{"Empty", {}, "fewer than 3"}, RefusedCase{"TwoPoints", {{0, 0}, {1, 1}}, "fewer than 3"},
        RefusedCase{"OnePointRepeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, "fewer than 3"},
        RefusedCase{"AllOnALine", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "fewer than 3"},
        RefusedCase{"FigureEight", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "crosses or touches itself"},
        RefusedCase{
            "SpikeFoldingBack", {{0, 0}, {2, 0}, {2, 2}, {2, 4}, {2, 1}, {0, 2}}, "crosses or touches"},
        RefusedCase{
            "TouchingAtAPoint", {{0, 0}, {4, 0}, {2, 2}, {3, 4}, {1, 4}, {2, 2}}, "crosses or touches"},
        RefusedCase{"NotANumber", {{0, 0}, {1, 0}, {NAN, 1}}, "not a number"}),
    [](const ::testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

TEST(PolygonDecomposition, ConvexityAndSimplicityChecks) {
    EXPECT_TRUE(PolygonDecomposition2D::IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(PolygonDecomposition2D::IsConvex({{0, 1}, {1, 1}, {1, 0}, {0, 0}}));  // clockwise
    EXPECT_FALSE(PolygonDecomposition2D::IsConvex({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    EXPECT_FALSE(PolygonDecomposition2D::IsConvex(Star(5, 2, 0.8f)));
    // A pentagram drawn as one line turns the same way at every point but goes round twice.
    Outline pentagram;
    // Taking every second corner visits 0, 2, 4, 1, 3. The turns add up to 720 degrees instead of
    // 360, so looking at turn directions alone would call it convex.
    for (int i = 0; i < 5; ++i) pentagram.push_back(Regular(5, 1)[static_cast<size_t>((i * 2) % 5)]);
    EXPECT_FALSE(PolygonDecomposition2D::IsConvex(pentagram));
    EXPECT_FALSE(PolygonDecomposition2D::IsSimple(pentagram));
    EXPECT_TRUE(PolygonDecomposition2D::IsSimple(Star(5, 2, 0.8f)));
}

}  // namespace
