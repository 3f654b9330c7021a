/*
 * Checks that stamping sprites into a texture gives exact bytes and exact change tracking. The
 * reference namespace holds a slow drawing routine that treats every pixel alone; a random test
 * draws each stamp both ways into equal textures and compares them. A second test draws one batch
 * stamp by stamp and in bands of rows, with and without the repeatable setting, and expects the
 * same pixels, change count and changed area. The last test covers stamps that miss or have
 * unusable coordinates.
 */
#include "engine/render/render_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vector2;

class RenderTextureTest : public testsupport::EngineTest {};

// to_string works on the channel as an int, so a failure prints numbers rather than characters.
std::string Str(Color32 c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// The plain form of a stamp: every pixel of the covered box solves its (u, v) by stepping from the
// row's first pixel and blends on its own. The texture's own drawing must give these very bytes
// (paint in saved drawings must not move by a pixel when the drawing code gets faster).
namespace reference {

// Clamps to 0..1 and rounds halves up: 0.5 becomes 127.5 + 0.5 = 128. The exact rounding is part
// of the expected bytes.
uint8_t ToByte(float v) {
    v = v <= 0 ? 0 : (v >= 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Lays src over the slot with colours that are not premultiplied, so the weighted sum is divided
// by the resulting alpha. Red at 0.5 over a clear slot gives keep 0 and outA 0.5, hence (255, 0,
// 0, 128): the colour is not darkened by the empty floor. sa must be above 0, because a clear slot
// with sa 0 would divide by zero; both callers check that first.
void Blend(Color32& slot, const Color& src, float sa) {
    constexpr float k = 1.0f / 255.0f;
    float da = slot.a * k;
    float keep = da * (1 - sa);
    float outA = sa + keep;
    float inv = 1.0f / outA;
    slot = {ToByte((src.r * sa + slot.r * k * keep) * inv), ToByte((src.g * sa + slot.g * k * keep) * inv),
            ToByte((src.b * sa + slot.b * k * keep) * inv), ToByte(outA)};
}

// The product of two bytes seen as fractions of 255, rounded to the nearest: Mul(255, x) is x and
// Mul(128, 128) is 64.
unsigned Mul(unsigned a, unsigned b) { return (a * b + 127u) / 255u; }

// The widened column range of a row where t0 + d * i can lie in [0, 1).
void Span(double t0, double d, int& from, int& to) {
    // Without a step the whole row is either inside or outside, and dividing by d would be
    // meaningless.
    if (d == 0) {
        if (t0 < 0 || t0 >= 1) to = from;
        return;
    }
    double a = -t0 / d, b = (1 - t0) / d;
    // A negative step, as in a mirrored or turned stamp, crosses 1 before it crosses 0.
    if (a > b) std::swap(a, b);
    // A near-zero step puts the ends far outside the int range; the row has fewer columns anyway.
    constexpr double kFar = 1 << 30;
    // The clamp has to come before the cast, since converting a double outside the int range is
    // undefined.
    from = std::max(from, static_cast<int>(std::floor(std::clamp(a, -kFar, kFar))) - 1);
    to = std::min(to, static_cast<int>(std::ceil(std::clamp(b, -kFar, kFar))) + 1);
}

// The sprite fills the parallelogram that starts at origin and is spanned by axisX and axisY. Each
// pixel centre is written as origin + u * axisX + v * axisY, and the pixel is painted when u and v
// both lie in [0, 1). This also covers rotation, mirroring and scaling without special cases.
void DrawSprite(std::vector<Color32>& px, int width, int height, const Sprite& sprite, Vector2 origin,
                Vector2 axisX, Vector2 axisY, Color tint, bool flipX, bool flipY, std::optional<Rect> clip) {
    if (px.empty()) return;
    // A determinant near zero means the axes are parallel or empty: the stamp has no area and the
    // solution below would divide by almost nothing.
    const double det = static_cast<double>(axisX.x) * axisY.y - static_cast<double>(axisX.y) * axisY.x;
    if (std::abs(det) < 1e-9) return;
    Vector2 corners[4] = {origin, origin + axisX, origin + axisY, origin + axisX + axisY};
    float lox = corners[0].x, hix = corners[0].x, loy = corners[0].y, hiy = corners[0].y;
    for (const Vector2& c : corners) {
        lox = std::min(lox, c.x);
        hix = std::max(hix, c.x);
        loy = std::min(loy, c.y);
        hiy = std::max(hiy, c.y);
    }
    if (clip) {
        lox = std::max(lox, clip->x);
        loy = std::max(loy, clip->y);
        hix = std::min(hix, clip->xMax());
        hiy = std::min(hiy, clip->yMax());
    }
    // Pixels count by their centres. A low edge at 2.5 starts at column 2, whose centre is 2.5,
    // while 2.6 starts at 3; a high edge at 5.5 ends before column 5. Two boxes that share an edge
    // therefore never share a column.
    int x0 = std::max(0, static_cast<int>(std::ceil(lox - 0.5f)));
    int x1 = std::min(width, static_cast<int>(std::ceil(hix - 0.5f)));
    int y0 = std::max(0, static_cast<int>(std::ceil(loy - 0.5f)));
    int y1 = std::min(height, static_cast<int>(std::ceil(hiy - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;
    // The inverse of the matrix made of the two axes: how far u and v move for one pixel to the
    // right (dux, dvx) and one pixel down the rows (duy, dvy).
    const double dux = axisY.y / det, duy = -axisY.x / det;
    const double dvx = -axisX.y / det, dvy = axisX.x / det;
    const bool solid = !sprite.hasPixels();
    const Color solidColor = sprite.placeholderColor * tint;
    const float solidAlpha = engine::Mathf::Clamp01(solidColor.a);
    if (solid && solidAlpha <= 0) return;
    const int sw = sprite.width, sh = sprite.height;
    // Only a tint within 0..1 fits into bytes. Others, such as a brightening red of 2, would be
    // cut to 1 by ToByte and have to take the float path.
    const bool intTint = tint.r >= 0 && tint.r <= 1 && tint.g >= 0 && tint.g <= 1 && tint.b >= 0 &&
                         tint.b <= 1 && tint.a >= 0 && tint.a <= 1;
    const unsigned tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
    for (int y = y0; y < y1; ++y) {
        double qx = x0 + 0.5 - origin.x, qy = y + 0.5 - origin.y;
        const double u0 = qx * dux + qy * duy;
        const double v0 = qx * dvx + qy * dvy;
        int from = 0, to = x1 - x0;
        Span(u0, dux, from, to);
        Span(v0, dvx, from, to);
        if (from >= to) continue;
        // The start column belongs to the result. u and v are summed step by step, so rounding
        // builds up from here, and starting elsewhere could push a pixel at the sprite's edge
        // across 0 or 1.
        double u = u0 + dux * from, v = v0 + dvx * from;
        Color32* row = &px[static_cast<size_t>(y) * static_cast<size_t>(width)];
        for (int x = x0 + from; x < x0 + to; ++x, u += dux, v += dvx) {
            // The span is one column too wide on each side, so this test has the last word.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (solid) {
                // A full cover overwrites the floor, whatever its alpha was.
                if (solidAlpha >= 1)
                    row[x] = {ToByte(solidColor.r), ToByte(solidColor.g), ToByte(solidColor.b), 255};
                else
                    Blend(row[x], solidColor, solidAlpha);
                continue;
            }
            double su = flipX ? 1 - u : u, sv = flipY ? 1 - v : v;
            // A flipped u of 0 becomes 1, and 1 * sw would be one past the last column, hence the
            // cap at sw - 1.
            int sx = std::min(static_cast<int>(su * sw), sw - 1);
            int sy = std::min(static_cast<int>(sv * sh), sh - 1);
            const Color32& s =
                sprite.pixels[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)];
            // Whole numbers are enough when the result is opaque, which holds if the floor is
            // opaque or the stamp covers fully: no division by the resulting alpha is needed. This
            // path and the float one can round differently, so which of them a pixel takes is part
            // of the expected bytes.
            if (intTint && (row[x].a == 255 || Mul(s.a, ta) == 255)) {
                const unsigned a = Mul(s.a, ta);
                if (a == 0) continue;
                const unsigned r = Mul(s.r, tr), g = Mul(s.g, tg), b = Mul(s.b, tb);
                if (a == 255) {
                    row[x] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
                } else {
                    Color32& d = row[x];
                    // The weights a and keep add up to 255. For 200 over 100 with a = 128 this is
                    // (25600 + 12700 + 127) / 255 = 150.
                    const unsigned keep = 255 - a;
                    d = {static_cast<uint8_t>((r * a + d.r * keep + 127u) / 255u),
                         static_cast<uint8_t>((g * a + d.g * keep + 127u) / 255u),
                         static_cast<uint8_t>((b * a + d.b * keep + 127u) / 255u), 255};
                }
                continue;
            }
            constexpr float k = 1.0f / 255.0f;
            Color c{s.r * k * tint.r, s.g * k * tint.g, s.b * k * tint.b, s.a * k * tint.a};
            // Only the alpha is clamped here; a colour above 1 stays as it is, so it can still
            // brighten a blend until ToByte cuts the sum.
            float a = engine::Mathf::Clamp01(c.a);
            if (a >= 1)
                row[x] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
            else if (a > 0)
                Blend(row[x], c, a);
        }
    }
}

}  // namespace reference

// Stamps as the colouring book makes them (opaque tiles, soft sparkles and discs, rotated,
// mirrored, magnified and shrunk, cut by the edges or a viewport) and odd ones (tints above 1 or
// below 0, see-through destinations, solid placeholders, thin slivers): each one drawn into the
// same destination by the texture and by the plain form above.
TEST_F(RenderTextureTest, StampsGiveTheSameBytesAsThePlainPerPixelForm) {
    // The fixed seed makes a failure repeat with the same standard library; the distributions may
    // give other numbers with another one.
    std::mt19937 rng(20260101);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto byte = [&] { return static_cast<uint8_t>(pick(256)); };

    std::vector<std::shared_ptr<Sprite>> sprites;
    // Six sizes in four kinds give 24 sprites. Kind 3 stays without pixels and is not square
    // beyond size 1, being size / 2 + 1 high.
    for (int size : {1, 3, 16, 32, 64, 128}) {
        for (int kind = 0; kind < 4; ++kind) {
            auto s = Sprite::CreateSolid("s", size, kind == 3 ? size / 2 + 1 : size, Color::White());
            if (kind < 3) {
                s->pixels.resize(static_cast<size_t>(s->width) * static_cast<size_t>(s->height));
                for (Color32& p : s->pixels) {
                    // kind 0: opaque (a tile); 1: soft edges (a sparkle); 2: anything
                    const uint8_t a = kind == 0 ? 255 : (kind == 1 ? (pick(3) == 0 ? 0 : byte()) : byte());
                    p = {byte(), byte(), byte(), a};
                }
            } else {
                s->placeholderColor = Color(real(0, 1), real(0, 1), real(0, 1), pick(2) ? 1.0f : real(0, 1));
            }
            sprites.push_back(s);
        }
    }

    for (int round = 0; round < 40; ++round) {
        const int w = 1 + pick(90), h = 1 + pick(70);
        RenderTexture mine(w, h);
        // Every third round has a see-through floor, which leads to the float blend; the opaque
        // floors lead mostly to the whole-number one.
        const bool opaqueFloor = round % 3 != 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mine.SetPixel32(x, y, {byte(), byte(), byte(), opaqueFloor ? uint8_t{255} : byte()});
        // Both sides start from the same bytes and pile up 60 stamps. They are compared after each
        // one, so the message names the first stamp that differs and not a later result of it.
        std::vector<Color32> expected = mine.pixels();
        for (int stamp = 0; stamp < 60; ++stamp) {
            const Sprite& s = *sprites[static_cast<size_t>(pick(static_cast<int>(sprites.size())))];
            // One stamp in four is turned by a multiple of 90 degrees. Angle 0 gives steps of
            // exactly zero, while cos(90) is only nearly zero in floats; these are the two special
            // cases in Span.
            const float angle = pick(4) == 0 ? 90.0f * static_cast<float>(pick(4)) : real(0, 360);
            const float rad = angle * engine::Mathf::Deg2Rad;
            // A negative length mirrors the stamp through its axis and makes the determinant
            // negative, unlike flipX and flipY, which only change where the sprite is read.
            const float sx = (pick(5) == 0 ? -1 : 1) * real(0.3f, 60),
                        sy = (pick(5) == 0 ? -1 : 1) * real(0.3f, 60);
            const Vector2 ax{std::cos(rad) * sx, std::sin(rad) * sx};
            const Vector2 ay{-std::sin(rad) * sy, std::cos(rad) * sy};
            Vector2 origin{real(-40, static_cast<float>(w) + 40), real(-40, static_cast<float>(h) + 40)};
            if (pick(4) == 0) origin = {std::round(origin.x), std::round(origin.y)};  // on the pixel grid
            Color tint = pick(2) ? Color::White() : Color(real(0, 1), real(0, 1), real(0, 1), real(0, 1));
            if (pick(8) == 0) tint = Color(real(-0.5f, 2), real(0, 2), real(0, 1.5f), real(0, 1.5f));
            const bool flipX = pick(3) == 0, flipY = pick(3) == 0;
            std::optional<Rect> clip;
            if (pick(3) == 0) clip = Rect{real(-5, 30), real(-5, 30), real(0, 60), real(0, 60)};
            reference::DrawSprite(expected, w, h, s, origin, ax, ay, tint, flipX, flipY, clip);
            mine.DrawSprite(s, origin, ax, ay, tint, flipX, flipY, clip);
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(Str(mine.pixels()[i]), Str(expected[i]))
                    << "round " << round << ", stamp " << stamp << ", pixel (" << i % static_cast<size_t>(w)
                    << ", " << i / static_cast<size_t>(w) << ") of " << w << " x " << h << " sprite "
                    << s.width << "x" << s.height << (s.hasPixels() ? " px" : " solid") << " origin "
                    << origin.x << "," << origin.y << " ax " << ax.x << "," << ax.y << " ay " << ay.x << ","
                    << ay.y << " tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a
                    << " flip " << flipX << flipY << " clip " << clip.has_value();
        }
    }
}

// A large batch drawn in bands of rows on worker threads gives the bytes, change count and changed
// area of one stamp after another: stamps as the glitter bucket makes them (tiles larger than
// their sprite, sparkles, discs; rotated, mirrored, tinted), most of them crossing band edges,
// over an opaque and a see-through floor.
TEST_F(RenderTextureTest, BandsOnWorkerThreadsGiveTheBytesOfOneStampAfterAnother) {
    std::mt19937 rng(20261228);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto byte = [&] { return static_cast<uint8_t>(pick(256)); };
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int size : {16, 32, 64}) {
        for (int kind = 0; kind < 3; ++kind) {
            auto s = Sprite::CreateSolid("s", size, size, Color::White());
            if (kind < 2) {
                s->pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size));
                for (Color32& p : s->pixels) p = {byte(), byte(), byte(), kind == 0 ? uint8_t{255} : byte()};
            }
            sprites.push_back(s);
        }
    }
    // 283 rows do not divide evenly by 2, 5 or 16, so the bands cannot all be the same height. The
    // fractional clip also makes its edges go through pixel rounding.
    const int w = 301, h = 283;
    const Rect clip{3.5f, 2.25f, 290, 275};
    for (bool opaqueFloor : {true, false}) {
        std::vector<RenderTexture::SpriteDraw> draws;
        for (int i = 0; i < 600; ++i) {
            const float angle = real(0, 360) * engine::Mathf::Deg2Rad, size = real(5, 90);
            // Stamps can be up to 135 pixels high, far more than a band of about 18 rows when
            // there are 16.
            const float sy = (pick(6) == 0 ? -1 : 1) * size * real(0.5f, 1.5f);
            Color tint = pick(3) ? Color(real(0, 1), real(0, 1), real(0, 1), pick(2) ? 1 : real(0, 1))
                                 : Color::White();
            if (pick(10) == 0) tint = Color(real(0, 2), real(0, 1), real(0, 1), 1);  // blended in floats
            // The draw list holds plain pointers; the sprites vector keeps the sprites alive until
            // the drawing is done.
            draws.push_back({sprites[static_cast<size_t>(pick(static_cast<int>(sprites.size())))].get(),
                             {real(-40, w + 40), real(-40, h + 40)},
                             {std::cos(angle) * size, std::sin(angle) * size},
                             {-std::sin(angle) * sy, std::cos(angle) * sy},
                             tint,
                             pick(4) == 0,
                             pick(4) == 0});
        }
        std::vector<Color32> floor(static_cast<size_t>(w) * h);
        for (Color32& p : floor) p = {byte(), byte(), byte(), opaqueFloor ? uint8_t{255} : byte()};
        // Every call makes the same start: equal pixels written by the same number of calls, then
        // an empty changed area. That is why change counts of different textures can be compared
        // below.
        auto fresh = [&] {
            auto t = std::make_unique<RenderTexture>(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) t->SetPixel32(x, y, floor[static_cast<size_t>(y) * w + x]);
            t->ResetChangedArea();
            return t;
        };
        // Drawing one stamp after another is the yardstick. Order matters because later stamps
        // blend over earlier ones, and bands must keep that order within their rows.
        auto one = fresh();
        const uint64_t start = one->changeCount();
        for (const auto& d : draws)
            one->DrawSprite(*d.sprite, d.origin, d.axisX, d.axisY, d.tint, d.flipX, d.flipY, clip);
        for (bool repeatable : {false, true}) {
            // A global switch, so it is set back after the loop for whatever runs next.
            engine::Application::SetRepeatable(repeatable);  // repeatable: drawn in line
            for (int bands : {1, 2, 5, 16}) {
                auto banded = fresh();
                banded->DrawSprites(draws, clip, bands);
                const std::string what = "bands " + std::to_string(bands) + (repeatable ? ", repeatable" : "") +
                                         (opaqueFloor ? ", opaque floor" : ", see-through floor");
                // Compared as a plain condition, so a failure prints the setup and not 85183
                // pixels.
                ASSERT_TRUE(banded->pixels() == one->pixels()) << what;
                EXPECT_EQ(banded->changeCount(), one->changeCount()) << what;
                EXPECT_GT(banded->changeCount(), start);
                const RenderTexture::Area &a = banded->changedArea(), &b = one->changedArea();
                EXPECT_TRUE(a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1) << what;
            }
        }
        engine::Application::SetRepeatable(false);
    }

    // A clear large enough for workers reaches every pixel.
    RenderTexture big(700, 500);
    big.Clear(Color::Red());
    EXPECT_TRUE(std::all_of(big.pixels().begin(), big.pixels().end(),
                            [](Color32 p) { return p == Color32(255, 0, 0, 255); }));
}

TEST_F(RenderTextureTest, ChangedAreaCoversTheStampAndNothingWhenItMisses) {
    RenderTexture t(40, 30);
    t.ResetChangedArea();
    const uint64_t before = t.changeCount();
    auto disc = Sprite::CreateSolid("d", 8, 8, Color::Red());
    t.DrawSprite(*disc, Rect{-100, -100, 8, 8}, Color::White());  // off the texture
    // A miss must leave the count alone, because others use it to tell whether anything has to be
    // rebuilt.
    EXPECT_EQ(t.changeCount(), before);
    EXPECT_TRUE(t.changedArea().empty());
    t.DrawSprite(*disc, Rect{10, 5, 8, 8}, Color::White());
    EXPECT_GT(t.changeCount(), before);
    const RenderTexture::Area& a = t.changedArea();
    // The stamp fills columns 10 to 17 and rows 5 to 12, and x1 and y1 are exclusive. The area may
    // be larger than that, but never smaller.
    EXPECT_TRUE(a.x0 <= 10 && a.y0 <= 5 && a.x1 >= 18 && a.y1 >= 13) << a.x0 << " " << a.y0 << " " << a.x1;
    EXPECT_EQ(t.GetPixel32(14, 9), Color32(255, 0, 0, 255));
    EXPECT_EQ(t.GetPixel32(9, 9), Color32(0, 0, 0, 0));

    // A stamp at no finite place, or one far beyond the int range, draws nothing.
    const std::vector<Color32> before2 = t.pixels();
    // Converting NaN or 1e30 to int is undefined in C++, so such places must be ruled out before
    // any pixel index is computed.
    const float nan = std::nanf(""), far = 1e30f;
    t.DrawSprite(*disc, Vector2{nan, 3}, Vector2{8, 0}, Vector2{0, 8}, Color::White());
    t.DrawSprite(*disc, Vector2{far, far}, Vector2{8, 0}, Vector2{0, 8}, Color::White());
    EXPECT_EQ(t.pixels(), before2);
}

}  // namespace
