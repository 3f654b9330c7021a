#include "engine/physics/polygon_decomposition2d.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Doubles inside: outlines come from sprite shapes in world units, and the orientation tests of
// long thin outlines need the extra precision.
struct P {
    double x, y;
};

P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
double Cross(P a, P b) { return a.x * b.y - a.y * b.x; }
double Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
double Len(P a) { return std::sqrt(Dot(a, a)); }

// Tolerances scale with the outline's size so the same shape behaves alike at any scale.
struct Tolerance {
    double length;  // points closer than this are one point
    double area;    // |cross| below this is a straight line
};

Tolerance ToleranceFor(const std::vector<P>& pts) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (P p : pts) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    double size = pts.empty() ? 0 : std::max(maxX - minX, maxY - minY);
    double len = std::max(size * 1e-6, 1e-9);
    return {len, len * std::max(size, 1e-3) * 1e-3};
}

std::vector<P> ToP(const std::vector<Vector2>& v) {
    std::vector<P> out;
    out.reserve(v.size());
    for (auto p : v) out.push_back({p.x, p.y});
    return out;
}

std::vector<Vector2> ToV(const std::vector<P>& v) {
    std::vector<Vector2> out;
    out.reserve(v.size());
    for (auto p : v) out.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
    return out;
}

double Area2(const std::vector<P>& p) {  // twice the signed area
    double a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a;
}

// Drops repeated points and points in the middle of a straight run. A point where the outline
// folds straight back (a spike) stays, so the simplicity test can refuse it.
std::vector<P> CleanP(std::vector<P> p, const Tolerance& tol) {
    bool changed = true;
    while (changed && p.size() >= 2) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 2; ++i) {
            size_t n = p.size();
            P a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            if (Len(c - b) <= tol.length) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
            if (n < 3) continue;
            P ab = b - a, bc = c - b;
            double scale = Len(ab) * Len(bc);
            if (std::abs(Cross(ab, bc)) <= 1e-9 * scale && Dot(ab, bc) > 0) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return p;
}

int Orient(P a, P b, P c, double eps) {
    double v = Cross(b - a, c - a);
    return v > eps ? 1 : (v < -eps ? -1 : 0);
}

bool OnSegment(P a, P b, P p) {  // p collinear with a-b: within its box
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments: touching counts.
bool SegmentsMeet(P p1, P p2, P p3, P p4, double eps) {
    int d1 = Orient(p3, p4, p1, eps), d2 = Orient(p3, p4, p2, eps);
    int d3 = Orient(p1, p2, p3, eps), d4 = Orient(p1, p2, p4, eps);
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    if (d1 == 0 && OnSegment(p3, p4, p1)) return true;
    if (d2 == 0 && OnSegment(p3, p4, p2)) return true;
    if (d3 == 0 && OnSegment(p1, p2, p3)) return true;
    if (d4 == 0 && OnSegment(p1, p2, p4)) return true;
    return false;
}

bool IsSimpleP(const std::vector<P>& p, const Tolerance& tol) {
    size_t n = p.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        P a = p[i], b = p[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            P c = p[j], d = p[(j + 1) % n];
            bool next = j == i + 1, wrap = i == 0 && j == n - 1;
            if (next || wrap) {
                // Neighbours share one point; they must not run back along each other.
                P s = next ? b : a;
                P u = next ? a : b;
                P w = next ? d : c;
                P su = u - s, sw = w - s;
                if (std::abs(Cross(su, sw)) <= 1e-9 * Len(su) * Len(sw) && Dot(su, sw) > 0) return false;
                continue;
            }
            if (SegmentsMeet(a, b, c, d, tol.area)) return false;
        }
    }
    return true;
}

bool PointInTriangleClosed(P p, P a, P b, P c, double eps) {
    return Orient(a, b, p, eps) >= 0 && Orient(b, c, p, eps) >= 0 && Orient(c, a, p, eps) >= 0;
}

// A left turn at b, judged by the sine of the turn so small details of a large outline count.
bool StrictlyConvex(P a, P b, P c) {
    P u = b - a, w = c - b;
    return Cross(u, w) > 1e-9 * Len(u) * Len(w);
}

// Ear clipping of a counter-clockwise simple polygon; triangles as index triples.
bool Triangulate(const std::vector<P>& p, const Tolerance& tol, std::vector<std::vector<int>>& tris) {
    std::vector<int> ring(p.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    size_t start = 0;
    while (ring.size() > 3) {
        size_t m = ring.size();
        bool clipped = false;
        for (size_t step = 0; step < m; ++step) {
            size_t k = (start + step) % m;
            int i0 = ring[(k + m - 1) % m], i1 = ring[k], i2 = ring[(k + 1) % m];
            P a = p[static_cast<size_t>(i0)], b = p[static_cast<size_t>(i1)], c = p[static_cast<size_t>(i2)];
            if (!StrictlyConvex(a, b, c)) continue;  // reflex or straight
            bool ear = true;
            for (int j : ring) {
                if (j == i0 || j == i1 || j == i2) continue;
                if (PointInTriangleClosed(p[static_cast<size_t>(j)], a, b, c, tol.area)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            tris.push_back({i0, i1, i2});
            ring.erase(ring.begin() + static_cast<long>(k));
            start = k % ring.size();
            clipped = true;
            break;
        }
        if (!clipped) return false;
    }
    P a = p[static_cast<size_t>(ring[0])], b = p[static_cast<size_t>(ring[1])],
      c = p[static_cast<size_t>(ring[2])];
    if (StrictlyConvex(a, b, c)) tris.push_back({ring[0], ring[1], ring[2]});
    return true;
}

long long EdgeKey(int a, int b) { return (static_cast<long long>(a) << 32) | static_cast<unsigned>(b); }

// Hertel-Mehlhorn: each diagonal of the triangulation is removed when the two pieces on its sides
// make one convex piece within the vertex limit.
std::vector<std::vector<int>> MergePieces(const std::vector<P>& p, std::vector<std::vector<int>> pieces,
                                          int maxVertices) {
    const int n = static_cast<int>(p.size());
    std::unordered_map<long long, int> owner;
    std::vector<std::pair<int, int>> diagonals;
    for (int pi = 0; pi < static_cast<int>(pieces.size()); ++pi) {
        auto& t = pieces[static_cast<size_t>(pi)];
        for (size_t e = 0; e < t.size(); ++e) {
            int a = t[e], b = t[(e + 1) % t.size()];
            owner[EdgeKey(a, b)] = pi;
            bool outlineEdge = b == (a + 1) % n;
            if (!outlineEdge && a < b) diagonals.emplace_back(a, b);
        }
    }
    auto rotateTo = [](const std::vector<int>& v, int first) {
        auto it = std::find(v.begin(), v.end(), first);
        std::vector<int> out(it, v.end());
        out.insert(out.end(), v.begin(), it);
        return out;
    };
    auto turn = [&](int a, int b, int c) {
        P u = p[static_cast<size_t>(b)] - p[static_cast<size_t>(a)];
        P w = p[static_cast<size_t>(c)] - p[static_cast<size_t>(b)];
        return Cross(u, w) / (Len(u) * Len(w));  // sine of the turn
    };
    for (auto [a, b] : diagonals) {
        auto ia = owner.find(EdgeKey(a, b)), ib = owner.find(EdgeKey(b, a));
        if (ia == owner.end() || ib == owner.end() || ia->second == ib->second) continue;
        int pi = ia->second, qi = ib->second;
        // P holds a->b, Q holds b->a; the union runs b ... a along P, then a ... b along Q.
        std::vector<int> pr = rotateTo(pieces[static_cast<size_t>(pi)], b);
        std::vector<int> qr = rotateTo(pieces[static_cast<size_t>(qi)], a);
        std::vector<int> merged = pr;
        merged.insert(merged.end(), qr.begin() + 1, qr.end() - 1);
        // Only the two ends of the diagonal can lose convexity; a straight end is dropped.
        bool ok = true;
        for (int end : {a, b}) {
            size_t m = merged.size();
            size_t k = static_cast<size_t>(std::find(merged.begin(), merged.end(), end) - merged.begin());
            double s = turn(merged[(k + m - 1) % m], merged[k], merged[(k + 1) % m]);
            if (s < -1e-9) {
                ok = false;
                break;
            }
            if (s <= 1e-9) merged.erase(merged.begin() + static_cast<long>(k));
        }
        if (!ok || static_cast<int>(merged.size()) > maxVertices) continue;
        for (int v : {pi, qi}) {
            auto& old = pieces[static_cast<size_t>(v)];
            for (size_t e = 0; e < old.size(); ++e) owner.erase(EdgeKey(old[e], old[(e + 1) % old.size()]));
        }
        pieces[static_cast<size_t>(qi)].clear();
        pieces[static_cast<size_t>(pi)] = merged;
        for (size_t e = 0; e < merged.size(); ++e)
            owner[EdgeKey(merged[e], merged[(e + 1) % merged.size()])] = pi;
    }
    std::erase_if(pieces, [](const std::vector<int>& v) { return v.empty(); });
    return pieces;
}

}  // namespace

float PolygonDecomposition2D::SignedArea(const std::vector<Vector2>& polygon) {
    return static_cast<float>(Area2(ToP(polygon)) / 2);
}

std::vector<Vector2> PolygonDecomposition2D::Clean(const std::vector<Vector2>& outline) {
    auto p = ToP(outline);
    return ToV(CleanP(p, ToleranceFor(p)));
}

bool PolygonDecomposition2D::IsSimple(const std::vector<Vector2>& polygon) {
    auto p = ToP(polygon);
    Tolerance tol = ToleranceFor(p);
    return IsSimpleP(CleanP(p, tol), tol);
}

bool PolygonDecomposition2D::IsConvex(const std::vector<Vector2>& polygon) {
    auto raw = ToP(polygon);
    Tolerance tol = ToleranceFor(raw);
    auto p = CleanP(raw, tol);
    size_t n = p.size();
    if (n < 3) return false;
    int sign = 0;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        P u = p[(i + 1) % n] - p[i], w = p[(i + 2) % n] - p[(i + 1) % n];
        double c = Cross(u, w);
        int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
        if (s != 0 && sign != 0 && s != sign) return false;
        if (s != 0) sign = s;
        turning += std::atan2(c, Dot(u, w));
    }
    // A star also turns one way at every point, but goes round more than once.
    return std::abs(std::abs(turning) - 2 * M_PI) < 1e-3;
}

bool PolygonDecomposition2D::Decompose(const std::vector<Vector2>& outline,
                                       std::vector<std::vector<Vector2>>& pieces, std::string* error,
                                       int maxVertices) {
    pieces.clear();
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (maxVertices < 3) return fail("the vertex limit of a piece is below 3");
    for (auto v : outline)
        if (!std::isfinite(v.x) || !std::isfinite(v.y))
            return fail("the outline holds a point that is not a number");
    auto raw = ToP(outline);
    Tolerance tol = ToleranceFor(raw);
    auto p = CleanP(raw, tol);
    if (p.size() < 3) return fail("the outline has fewer than 3 distinct points");
    if (!IsSimpleP(p, tol)) return fail("the outline crosses or touches itself");
    double area2 = Area2(p);
    if (std::abs(area2) <= 2 * tol.area) return fail("the outline has no area");
    if (area2 < 0) std::reverse(p.begin(), p.end());

    std::vector<std::vector<int>> tris;
    if (!Triangulate(p, tol, tris)) return fail("the outline could not be triangulated");
    for (auto& piece : MergePieces(p, std::move(tris), maxVertices)) {
        std::vector<P> pts;
        for (int i : piece) pts.push_back(p[static_cast<size_t>(i)]);
        pieces.push_back(ToV(pts));
    }
    if (pieces.empty()) return fail("the outline could not be triangulated");
    return true;
}

}  // namespace engine
