#include "engine/render/render_texture.h"

#include <algorithm>
#include <cmath>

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
    // Pixel x is covered when x + 0.5 lies in [lo, hi).
    int x0 = std::max(0, static_cast<int>(std::ceil(lox - 0.5f)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(hix - 0.5f)));
    int y0 = std::max(0, static_cast<int>(std::ceil(loy - 0.5f)));
    int y1 = std::min(height_, static_cast<int>(std::ceil(hiy - 0.5f)));
    if (x0 >= x1 || y0 >= y1) return;

    // (u, v) of a pixel centre is linear in x and y: step it instead of solving per pixel.
    const double dux = axisY.y / det, duy = -axisY.x / det;
    const double dvx = -axisX.y / det, dvy = axisX.x / det;
    const bool solid = !sprite.hasPixels();
    const Color solidColor = sprite.placeholderColor * tint;
    const float solidAlpha = Mathf::Clamp01(solidColor.a);
    if (solid && solidAlpha <= 0) return;
    Touch(x0, y0, x1, y1);
    const Color32 solidOpaque{ToByte(solidColor.r), ToByte(solidColor.g), ToByte(solidColor.b), 255};
    const int sw = sprite.width, sh = sprite.height;
    // Sprites with pixels blend in integers where both tint and destination allow it (a tint
    // within 0..1, an opaque destination: paint textures are cleared opaque), the common case of
    // brush and glitter stamps; the float blend covers the rest.
    const bool intTint = tint.r >= 0 && tint.r <= 1 && tint.g >= 0 && tint.g <= 1 && tint.b >= 0 && tint.b <= 1 &&
                         tint.a >= 0 && tint.a <= 1;
    const unsigned tr = ToByte(tint.r), tg = ToByte(tint.g), tb = ToByte(tint.b), ta = ToByte(tint.a);
    auto mul = [](unsigned a, unsigned b) { return (a * b + 127u) / 255u; };

    // The columns of a row where t0 + d * (x - x0) can lie in [0, 1), widened by a pixel so that
    // rounding never loses one (the test in the loop stays exact).
    auto span = [](double t0, double d, int& from, int& to) {
        if (d == 0) {
            if (t0 < 0 || t0 >= 1) to = from;
            return;
        }
        double a = -t0 / d, b = (1 - t0) / d;
        if (a > b) std::swap(a, b);
        from = std::max(from, static_cast<int>(std::floor(a)) - 1);
        to = std::min(to, static_cast<int>(std::ceil(b)) + 1);
    };
    for (int y = y0; y < y1; ++y) {
        double px = x0 + 0.5 - origin.x, py = y + 0.5 - origin.y;
        const double u0 = px * dux + py * duy;
        const double v0 = px * dvx + py * dvy;
        int from = 0, to = x1 - x0;
        span(u0, dux, from, to);
        span(v0, dvx, from, to);
        if (from >= to) continue;
        double u = u0 + dux * from, v = v0 + dvx * from;
        Color32* row = &pixels_[Index(0, y)];
        for (int x = x0 + from; x < x0 + to; ++x, u += dux, v += dvx) {
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            if (solid) {
                if (solidAlpha >= 1)
                    row[x] = solidOpaque;
                else
                    Blend(row[x], solidColor, solidAlpha);
                continue;
            }
            double su = flipX ? 1 - u : u, sv = flipY ? 1 - v : v;
            int sx = std::min(static_cast<int>(su * sw), sw - 1);
            int sy = std::min(static_cast<int>(sv * sh), sh - 1);
            const Color32& s =
                sprite.pixels[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)];
            if (intTint && (row[x].a == 255 || mul(s.a, ta) == 255)) {
                const unsigned a = mul(s.a, ta);
                if (a == 0) continue;
                const unsigned r = mul(s.r, tr), g = mul(s.g, tg), b = mul(s.b, tb);
                if (a == 255) {
                    row[x] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
                } else {
                    Color32& d = row[x];
                    const unsigned keep = 255 - a;
                    d = {static_cast<uint8_t>((r * a + d.r * keep + 127u) / 255u),
                         static_cast<uint8_t>((g * a + d.g * keep + 127u) / 255u),
                         static_cast<uint8_t>((b * a + d.b * keep + 127u) / 255u), 255};
                }
                continue;
            }
            constexpr float k = 1.0f / 255.0f;
            Color c{s.r * k * tint.r, s.g * k * tint.g, s.b * k * tint.b, s.a * k * tint.a};
            float a = Mathf::Clamp01(c.a);
            if (a >= 1)
                row[x] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
            else if (a > 0)
                Blend(row[x], c, a);
        }
    }
}

void RenderTexture::DrawSprite(const Sprite& sprite, const Rect& pixelRect, Color tint, bool flipX,
                               bool flipY) {
    DrawSprite(sprite, {pixelRect.x, pixelRect.y}, {pixelRect.width, 0}, {0, pixelRect.height}, tint, flipX,
               flipY);
}

}  // namespace engine
