#include "engine/render/render_texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/process_state.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {

RenderTexture*& Active() {
    static ResettableState<RenderTexture*> s;
    return s.Get();
}

}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 0});
}

RenderTexture::~RenderTexture() {
    if (Active() == this) Active() = nullptr;
}

RenderTexture* RenderTexture::active() { return Active(); }
void RenderTexture::SetActive(RenderTexture* texture) { Active() = texture; }

void RenderTexture::Touch(int x0, int y0, int x1, int y1) {
    ++changeCount_;
    if (changed_.empty()) {
        changed_ = {x0, y0, x1, y1};
        return;
    }
    changed_ = {std::min(changed_.x0, x0), std::min(changed_.y0, y0), std::max(changed_.x1, x1),
                std::max(changed_.y1, y1)};
}

void RenderTexture::Clear(Color color) {
    std::fill(pixels_.begin(), pixels_.end(), Color32(color));
    Touch(0, 0, width_, height_);
}

void RenderTexture::Clear(Color color, const Rect& area) {
    int x0 = std::max(0, static_cast<int>(std::ceil(area.x - 0.5f)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(area.xMax() - 0.5f)));
    int y0 = std::max(0, static_cast<int>(std::ceil(area.y - 0.5f)));
    int y1 = std::min(height_, static_cast<int>(std::ceil(area.yMax() - 0.5f)));
    if (x0 < x1 && y0 < y1) Touch(x0, y0, x1, y1);
    const Color32 c(color);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels_[Index(x, y)] = c;
}

Color32 RenderTexture::GetPixel32(int x, int y) const {
    if (pixels_.empty()) return {0, 0, 0, 0};
    return pixels_[Index(Mathf::Clamp(x, 0, width_ - 1), Mathf::Clamp(y, 0, height_ - 1))];
}

void RenderTexture::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = color;
    Touch(x, y, x + 1, y + 1);
}

namespace {

inline uint8_t ToByte(float v) {
    v = v <= 0 ? 0 : (v >= 1 ? 1 : v);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

// Source-over of a straight-alpha colour (alpha already in (0, 1)) onto one pixel.
inline void Blend(Color32& slot, const Color& src, float sa) {
    constexpr float k = 1.0f / 255.0f;
    float da = slot.a * k;
    float keep = da * (1 - sa);
    float outA = sa + keep;
    float inv = 1.0f / outA;
    slot = {ToByte((src.r * sa + slot.r * k * keep) * inv), ToByte((src.g * sa + slot.g * k * keep) * inv),
            ToByte((src.b * sa + slot.b * k * keep) * inv), ToByte(outA)};
}

}  // namespace

void RenderTexture::BlendPixel(int x, int y, Color src) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = Mathf::Clamp01(src.a);
    if (sa <= 0) return;
    Touch(x, y, x + 1, y + 1);
    Color32& slot = pixels_[Index(x, y)];
    if (sa >= 1)
        slot = {ToByte(src.r), ToByte(src.g), ToByte(src.b), 255};
    else
        Blend(slot, src, sa);
}

namespace {

// The columns of a row where t0 + d * i can lie in [0, 1), widened by a pixel so that rounding
// never loses one (the stepping loop finds the exact ends).
inline void Span(double t0, double d, int& from, int& to) {
    if (d == 0) {
        if (t0 < 0 || t0 >= 1) to = from;
        return;
    }
    double a = -t0 / d, b = (1 - t0) / d;
    if (a > b) std::swap(a, b);
    // A near-zero step (a stamp turned a quarter) puts the ends far outside the int range; the
    // row has fewer columns than this anyway.
    constexpr double kFar = 1 << 30;
    from = std::max(from, static_cast<int>(std::floor(std::clamp(a, -kFar, kFar))) - 1);
    to = std::min(to, static_cast<int>(std::ceil(std::clamp(b, -kFar, kFar))) + 1);
}

inline unsigned Mul255(unsigned a, unsigned b) { return (a * b + 127u) / 255u; }

// A pixel as one 32-bit word (r in the low byte): one load and one store per pixel.
static_assert(std::endian::native == std::endian::little && sizeof(Color32) == 4);
inline uint32_t Pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// How a stamp's pixels meet its tint.
enum class Source {
    Raw,     // tinted per pixel (or, with a tint outside 0..1, blended in floats)
    Table,   // tinted through per-channel tables made for the stamp
    Direct,  // a white tint: the sprite's own pixels (x * 255 / 255 is x)
};

// One stamp's loop-invariant values.
struct Stamp {
    double dux, dvx;
    const Color32* pixels;  // the sprite's
    int sw, sh;
    Color tint;
    bool intTint;
    unsigned tr, tg, tb, ta;
    const uint8_t (*table)[256];  // channel value times the tint's channel (Mul255), per channel
};

// Three channels in 16-bit lanes of one word, so that a blend does all three at once.
inline uint64_t Lanes(uint32_t rgb) {
    return (rgb & 0xFFu) | (static_cast<uint64_t>(rgb & 0xFF00u) << 8) |
           (static_cast<uint64_t>(rgb & 0xFF0000u) << 16);
}

// (src * a + dst * (255 - a) + 127) / 255 per channel, rounded down as in integer division, with
// the alpha byte 255: a = 255 gives src, a = 0 gives dst. Each lane stays below 65536 (the two
// weights add up to 255), and x / 255 = (x + 1 + (x >> 8)) >> 8 holds for every x up to 65407.
inline uint32_t BlendOpaque(uint32_t src, uint32_t dst, unsigned a) {
    constexpr uint64_t kOnes = 0x0000'0001'0001'0001ull, kLow = 0x0000'00FF'00FF'00FFull;
    const uint64_t t = Lanes(src) * a + Lanes(dst) * (255 - a) + 127 * kOnes;
    const uint64_t q = ((t + kOnes + ((t >> 8) & kLow)) >> 8) & kLow;
    return static_cast<uint32_t>((q & 0xFFu) | ((q >> 8) & 0xFF00u) | ((q >> 16) & 0xFF0000u)) | 0xFF000000u;
}

inline uint32_t Load(const Color32* p) {
    uint32_t v;
    std::memcpy(&v, static_cast<const void*>(p), sizeof v);
    return v;
}
inline void Store(Color32* p, uint32_t v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }

// Each pixel of one row, from `u`, `v` on, stepping by the stamp's deltas: pixels before the
// stamp are skipped, pixels inside drawn, and the walk ends at the first pixel after it (the
// stamp is convex, so no later pixel of the row is inside). The steps are the same additions in
// the same order for every pixel as a per-pixel solve from the row start would make, and every
// pixel gets the bytes of the plain per-pixel blend: source-over of the tinted sprite pixel, in
// integers while the tint lies in 0..1 and the sprite pixel or the destination is opaque.
template <bool FlipX, bool FlipY, Source From>
void DrawRow(const Stamp& st, Color32* row, int x, int end, double u, double v) {
    // Locals, not reads through `st`: the pixel stores may alias anything, so the compiler would
    // load every field again for each pixel.
    const double dux = st.dux, dvx = st.dvx;
    const double sw = st.sw, sh = st.sh;
    const int swLast = st.sw - 1, shLast = st.sh - 1;
    const ptrdiff_t stride = st.sw;
    const Color32* const src = st.pixels;
    const bool intTint = From != Source::Raw || st.intTint;
    const unsigned tr = st.tr, tg = st.tg, tb = st.tb, ta = st.ta;
    const uint8_t* const tabR = st.table[0];
    const uint8_t* const tabG = st.table[1];
    const uint8_t* const tabB = st.table[2];
    const uint8_t* const tabA = st.table[3];
    for (; x < end; ++x, u += dux, v += dvx)
        if (!(u < 0 || u >= 1 || v < 0 || v >= 1)) break;
    for (; x < end; ++x, u += dux, v += dvx) {
        if (u < 0 || u >= 1 || v < 0 || v >= 1) return;
        const double su = FlipX ? 1 - u : u, sv = FlipY ? 1 - v : v;
        const int sx = std::min(static_cast<int>(su * sw), swLast);
        const int sy = std::min(static_cast<int>(sv * sh), shLast);
        const uint32_t sp = Load(src + sy * stride + sx);
        Color32* const d = row + x;
        if (intTint) {
            uint32_t tinted = sp;
            if constexpr (From == Source::Table)
                tinted =
                    Pack(tabR[sp & 0xFFu], tabG[(sp >> 8) & 0xFFu], tabB[(sp >> 16) & 0xFFu], tabA[sp >> 24]);
            else if constexpr (From == Source::Raw)
                tinted = Pack(Mul255(sp & 0xFFu, tr), Mul255((sp >> 8) & 0xFFu, tg),
                              Mul255((sp >> 16) & 0xFFu, tb), Mul255(sp >> 24, ta));
            const unsigned a = tinted >> 24;
            // Tiles are opaque all over, sparkles and discs fade at their edges: a test for an
            // opaque pixel pays off only for the former (tinted through tables).
            if (From == Source::Table && a == 255) {
                Store(d, tinted);
                continue;
            }
            // Over an opaque destination (paint textures are cleared opaque), or an opaque pixel.
            const uint32_t dp = Load(d);
            if ((dp >> 24) == 255 || a == 255) {
                Store(d, BlendOpaque(tinted, dp, a));
                continue;
            }
        }
        constexpr float k = 1.0f / 255.0f;
        const Color c{static_cast<float>(sp & 0xFFu) * k * st.tint.r,
                      static_cast<float>((sp >> 8) & 0xFFu) * k * st.tint.g,
                      static_cast<float>((sp >> 16) & 0xFFu) * k * st.tint.b,
                      static_cast<float>(sp >> 24) * k * st.tint.a};
        const float a = Mathf::Clamp01(c.a);
        if (a >= 1)
            *d = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
        else if (a > 0)
            Blend(*d, c, a);
    }
}

using RowFn = void (*)(const Stamp&, Color32*, int, int, double, double);

template <Source From>
RowFn PickRow(bool flipX, bool flipY) {
    return flipX ? (flipY ? &DrawRow<true, true, From> : &DrawRow<true, false, From>)
                 : (flipY ? &DrawRow<false, true, From> : &DrawRow<false, false, From>);
}

// The same for a sprite without pixels: one colour over the covered pixels.
void SolidRow(Color32* row, int x, int end, double u, double v, double dux, double dvx, const Color& color,
              float alpha) {
    for (; x < end; ++x, u += dux, v += dvx)
        if (!(u < 0 || u >= 1 || v < 0 || v >= 1)) break;
    int last = x;
    for (; last < end; ++last, u += dux, v += dvx)
        if (u < 0 || u >= 1 || v < 0 || v >= 1) break;
    if (alpha >= 1) {
        std::fill(row + x, row + last, Color32{ToByte(color.r), ToByte(color.g), ToByte(color.b), 255});
        return;
    }
    for (; x < last; ++x) Blend(row[x], color, alpha);
}

}  // namespace

void RenderTexture::DrawSprite(const Sprite& sprite, Vector2 origin, Vector2 axisX, Vector2 axisY, Color tint,
                               bool flipX, bool flipY, std::optional<Rect> clip) {
    if (pixels_.empty()) return;
    const double det = static_cast<double>(axisX.x) * axisY.y - static_cast<double>(axisX.y) * axisY.x;
    if (std::abs(det) < 1e-9) return;

    // Pixels whose centres can fall inside: the corners' box, cut to the texture and the clip.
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
    // Pixel x is covered when x + 0.5 lies in [lo, hi). A stamp at no finite place draws nothing;
    // one far off the texture is held within the int range.
    if (!std::isfinite(lox) || !std::isfinite(hix) || !std::isfinite(loy) || !std::isfinite(hiy)) return;
    auto cell = [](float edge) { return static_cast<int>(std::ceil(std::clamp(edge - 0.5f, -1e9f, 1e9f))); };
    int x0 = std::max(0, cell(lox));
    int x1 = std::min(width_, cell(hix));
    int y0 = std::max(0, cell(loy));
    int y1 = std::min(height_, cell(hiy));
    if (x0 >= x1 || y0 >= y1) return;

    // (u, v) of a pixel centre is linear in x and y: step it instead of solving per pixel.
    const double dux = axisY.y / det, duy = -axisY.x / det;
    const double dvx = -axisX.y / det, dvy = axisX.x / det;
    const bool solid = !sprite.hasPixels();
    const Color solidColor = sprite.placeholderColor * tint;
    const float solidAlpha = Mathf::Clamp01(solidColor.a);
    if (solid && solidAlpha <= 0) return;
    Touch(x0, y0, x1, y1);

    // Sprites with pixels blend in integers where both tint and destination allow it (a tint
    // within 0..1, an opaque destination: paint textures are cleared opaque), the common case of
    // brush and glitter stamps; the float blend covers the rest.
    Stamp st{};
    st.dux = dux;
    st.dvx = dvx;
    st.sw = sprite.width;
    st.sh = sprite.height;
    st.tint = tint;
    st.intTint = tint.r >= 0 && tint.r <= 1 && tint.g >= 0 && tint.g <= 1 && tint.b >= 0 && tint.b <= 1 &&
                 tint.a >= 0 && tint.a <= 1;
    st.tr = ToByte(tint.r);
    st.tg = ToByte(tint.g);
    st.tb = ToByte(tint.b);
    st.ta = ToByte(tint.a);
    st.pixels = sprite.pixels.data();
    uint8_t table[4][256];
    st.table = table;
    RowFn rowFn = PickRow<Source::Raw>(flipX, flipY);
    if (!solid && st.intTint) {
        if (st.tr == 255 && st.tg == 255 && st.tb == 255 && st.ta == 255) {
            rowFn = PickRow<Source::Direct>(flipX, flipY);
        } else if (static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) >= 1024) {
            // Four tables of 256 pay off over a stamp of this many pixels.
            const unsigned t[4] = {st.tr, st.tg, st.tb, st.ta};
            for (int c = 0; c < 4; ++c)
                for (unsigned i = 0; i < 256; ++i) {
                    // Mul255 in a form the compiler runs on many entries at once (x / 255 as in
                    // BlendOpaque).
                    const unsigned x = i * t[c] + 127u;
                    table[c][i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
                }
            rowFn = PickRow<Source::Table>(flipX, flipY);
        }
    }

    for (int y = y0; y < y1; ++y) {
        double px = x0 + 0.5 - origin.x, py = y + 0.5 - origin.y;
        const double u0 = px * dux + py * duy;
        const double v0 = px * dvx + py * dvy;
        int from = 0, to = x1 - x0;
        Span(u0, dux, from, to);
        Span(v0, dvx, from, to);
        if (from >= to) continue;
        const double u = u0 + dux * from, v = v0 + dvx * from;
        Color32* row = &pixels_[Index(0, y)];
        if (solid)
            SolidRow(row, x0 + from, x0 + to, u, v, dux, dvx, solidColor, solidAlpha);
        else
            rowFn(st, row, x0 + from, x0 + to, u, v);
    }
}

void RenderTexture::DrawSprite(const Sprite& sprite, const Rect& pixelRect, Color tint, bool flipX,
                               bool flipY) {
    DrawSprite(sprite, {pixelRect.x, pixelRect.y}, {pixelRect.width, 0}, {0, pixelRect.height}, tint, flipX,
               flipY);
}

}  // namespace engine
