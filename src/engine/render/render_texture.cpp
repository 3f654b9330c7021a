#include "engine/render/render_texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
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

namespace {

// A few threads kept for the texture's large jobs (starting threads every frame costs more than
// the work they share out). Run hands out the parts of one job at a time; the caller takes part 0
// and any part no worker has taken yet, so a job finishes even without workers.
class BandWorkers {
public:
    static BandWorkers& Get() {
        static BandWorkers workers;
        return workers;
    }
    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void Run(int parts, const std::function<void(int)>& work) {
        std::lock_guard<std::mutex> one(callers_);  // one job at a time
        {
            std::unique_lock<std::mutex> lock(m_);
            while (static_cast<int>(threads_.size()) < parts - 1) {
                try {
                    threads_.emplace_back([this] { Serve(); });
                } catch (const std::system_error&) {
                    break;  // fewer workers: the caller draws the rest
                }
            }
            job_ = &work;
            next_ = 1;
            parts_ = parts;
            left_ = parts - 1;
        }
        wake_.notify_all();
        work(0);
        std::unique_lock<std::mutex> lock(m_);
        while (next_ < parts_) {
            const int i = next_++;
            lock.unlock();
            work(i);
            lock.lock();
            --left_;
        }
        done_.wait(lock, [this] { return left_ == 0; });
        job_ = nullptr;
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || (job_ && next_ < parts_); });
            if (stop_) return;
            const int i = next_++;
            const std::function<void(int)>* job = job_;
            lock.unlock();
            (*job)(i);
            lock.lock();
            if (--left_ == 0) done_.notify_one();
        }
    }

    std::mutex callers_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    int next_ = 0, parts_ = 0, left_ = 0;
    bool stop_ = false;
};

// Runs work(lo, hi) over [0, count) split into `parts` ranges side by side; returns when all are
// done.
template <class Work>
void SplitAcrossThreads(int count, int parts, const Work& work) {
    parts = std::clamp(parts, 1, std::max(1, count));
    auto edge = [&](int i) { return static_cast<int>(static_cast<int64_t>(count) * i / parts); };
    if (parts == 1) {
        work(0, count);
        return;
    }
    BandWorkers::Get().Run(parts, [&](int i) { work(edge(i), edge(i + 1)); });
}

// Up to this many threads for one texture's work: the machine is shared with the rest of the frame.
constexpr int kMaxBands = 4;
// Below this many pixels (a brush frame's stamps, a small region's clear) threads cost more than
// they save.
constexpr double kPixelsForBands = 1 << 18;

int BandCount(double pixels, int rows) {
    if (!(pixels >= kPixelsForBands) || Application::isRepeatable()) return 1;
    return std::clamp(std::min(Device::ProcessorCount(), rows / 64), 1, kMaxBands);
}

}  // namespace

void RenderTexture::Clear(Color color) {
    const Color32 c(color);
    Color32* const pixels = pixels_.data();
    const size_t width = static_cast<size_t>(width_);
    SplitAcrossThreads(height_, BandCount(static_cast<double>(pixels_.size()), height_), [=](int lo, int hi) {
        std::fill(pixels + static_cast<size_t>(lo) * width, pixels + static_cast<size_t>(hi) * width, c);
    });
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
    Tinted,  // a copy of the sprite tinted once for the stamp (`pixels`), `original` for the float blend
};

// One stamp's loop-invariant values.
struct Stamp {
    double dux, dvx;
    const Color32* pixels;    // the sprite's, or its tinted copy (Source::Tinted)
    const Color32* original;  // the sprite's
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
        const ptrdiff_t at = sy * stride + sx;
        uint32_t sp = Load(src + at);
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
            // An opaque pixel replaces the destination (the blend with weight 255 gives it back).
            // The test is left out of the raw form: the brush's discs fade over most of their box.
            if (From != Source::Raw && a == 255) {
                Store(d, tinted);
                continue;
            }
            // Under a white tint a clear sprite pixel is clear in the float blend too: nothing to do.
            if (From == Source::Direct && a == 0) continue;
            // Over an opaque destination (paint textures are cleared opaque), or an opaque pixel.
            const uint32_t dp = Load(d);
            if ((dp >> 24) == 255 || a == 255) {
                Store(d, BlendOpaque(tinted, dp, a));
                continue;
            }
        }
        if constexpr (From == Source::Tinted) sp = Load(st.original + at);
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

namespace {

// A stamp's covered box and steps: the same for every band of rows it is drawn in.
struct Prepared {
    const Sprite* sprite;
    Vector2 origin;
    Color tint;
    bool flipX, flipY;
    int x0, x1, y0, y1;
    double dux, duy, dvx, dvy;
};

bool Prepare(const RenderTexture::SpriteDraw& draw, const std::optional<Rect>& clip, int width, int height,
             Prepared& out) {
    const Sprite& sprite = *draw.sprite;
    const Vector2 origin = draw.origin, axisX = draw.axisX, axisY = draw.axisY;
    const double det = static_cast<double>(axisX.x) * axisY.y - static_cast<double>(axisX.y) * axisY.x;
    if (std::abs(det) < 1e-9) return false;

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
    if (!std::isfinite(lox) || !std::isfinite(hix) || !std::isfinite(loy) || !std::isfinite(hiy)) return false;
    auto cell = [](float edge) { return static_cast<int>(std::ceil(std::clamp(edge - 0.5f, -1e9f, 1e9f))); };
    out.x0 = std::max(0, cell(lox));
    out.x1 = std::min(width, cell(hix));
    out.y0 = std::max(0, cell(loy));
    out.y1 = std::min(height, cell(hiy));
    if (out.x0 >= out.x1 || out.y0 >= out.y1) return false;
    if (!sprite.hasPixels() && Mathf::Clamp01((sprite.placeholderColor * draw.tint).a) <= 0) return false;

    // (u, v) of a pixel centre is linear in x and y: step it instead of solving per pixel.
    out.dux = axisY.y / det;
    out.duy = -axisY.x / det;
    out.dvx = -axisX.y / det;
    out.dvy = axisX.x / det;
    out.sprite = &sprite;
    out.origin = origin;
    out.tint = draw.tint;
    out.flipX = draw.flipX;
    out.flipY = draw.flipY;
    return true;
}

// The stamp's rows in [rowLo, rowHi). Each row is computed from the stamp's box and steps alone,
// so drawing the rows band by band gives the bytes of drawing them at once.
void DrawRows(const Prepared& p, Color32* pixels, int width, int rowLo, int rowHi) {
    const int y0 = std::max(p.y0, rowLo), y1 = std::min(p.y1, rowHi);
    if (y0 >= y1) return;
    const int x0 = p.x0, x1 = p.x1;
    const Sprite& sprite = *p.sprite;
    const Color tint = p.tint;
    const bool solid = !sprite.hasPixels();
    const Color solidColor = sprite.placeholderColor * tint;
    const float solidAlpha = Mathf::Clamp01(solidColor.a);

    // Sprites with pixels blend in integers where both tint and destination allow it (a tint
    // within 0..1, an opaque destination: paint textures are cleared opaque), the common case of
    // brush and glitter stamps; the float blend covers the rest. Every way of tinting below gives
    // the same bytes; they differ in cost only.
    Stamp st{};
    st.dux = p.dux;
    st.dvx = p.dvx;
    st.sw = sprite.width;
    st.sh = sprite.height;
    st.tint = tint;
    st.intTint = tint.r >= 0 && tint.r <= 1 && tint.g >= 0 && tint.g <= 1 && tint.b >= 0 && tint.b <= 1 &&
                 tint.a >= 0 && tint.a <= 1;
    st.tr = ToByte(tint.r);
    st.tg = ToByte(tint.g);
    st.tb = ToByte(tint.b);
    st.ta = ToByte(tint.a);
    st.pixels = st.original = sprite.pixels.data();
    uint8_t table[4][256];
    st.table = table;
    RowFn rowFn = PickRow<Source::Raw>(p.flipX, p.flipY);
    if (!solid && st.intTint) {
        const size_t boxPixels = static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0);
        const size_t spritePixels = sprite.pixels.size();
        if (st.tr == 255 && st.tg == 255 && st.tb == 255 && st.ta == 255) {
            rowFn = PickRow<Source::Direct>(p.flipX, p.flipY);
        } else if (boxPixels >= 1024 && boxPixels >= spritePixels) {
            // A stamp at least as large as its sprite (the glitter tiles): tint the sprite once,
            // eight channel values at a time, rather than each pixel it covers.
            thread_local std::vector<Color32> tinted;
            tinted.resize(spritePixels);
            // Blocks of four pixels with the tint repeated across them: a fixed-length loop the
            // compiler turns into vector instructions.
            constexpr size_t kBlock = 16;
            uint16_t t[kBlock];
            for (size_t c = 0; c < kBlock; c += 4) {
                t[c] = static_cast<uint16_t>(st.tr);
                t[c + 1] = static_cast<uint16_t>(st.tg);
                t[c + 2] = static_cast<uint16_t>(st.tb);
                t[c + 3] = static_cast<uint16_t>(st.ta);
            }
            const uint8_t* in = reinterpret_cast<const uint8_t*>(sprite.pixels.data());
            uint8_t* out = reinterpret_cast<uint8_t*>(tinted.data());
            const size_t n = spritePixels * 4;
            // Mul255 as in BlendOpaque: x / 255 = (x + 1 + (x >> 8)) >> 8 for x up to 65407.
            auto mul = [](unsigned value, unsigned by) {
                const uint16_t x = static_cast<uint16_t>(value * by + 127u);
                return static_cast<uint8_t>((x + 1u + (x >> 8)) >> 8);
            };
            size_t i = 0;
            for (; i + kBlock <= n; i += kBlock)
                for (size_t j = 0; j < kBlock; ++j) out[i + j] = mul(in[i + j], t[j]);
            for (; i < n; ++i) out[i] = mul(in[i], t[i & 3]);
            st.pixels = tinted.data();
            rowFn = PickRow<Source::Tinted>(p.flipX, p.flipY);
        } else if (boxPixels >= 1024) {
            // Four tables of 256 pay off over a stamp of this many pixels.
            const unsigned t[4] = {st.tr, st.tg, st.tb, st.ta};
            for (int c = 0; c < 4; ++c)
                for (unsigned i = 0; i < 256; ++i) {
                    // Mul255 in a form the compiler runs on many entries at once (x / 255 as in
                    // BlendOpaque).
                    const unsigned x = i * t[c] + 127u;
                    table[c][i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
                }
            rowFn = PickRow<Source::Table>(p.flipX, p.flipY);
        }
    }

    const double dux = p.dux, duy = p.duy, dvx = p.dvx, dvy = p.dvy;
    for (int y = y0; y < y1; ++y) {
        double px = x0 + 0.5 - p.origin.x, py = y + 0.5 - p.origin.y;
        const double u0 = px * dux + py * duy;
        const double v0 = px * dvx + py * dvy;
        int from = 0, to = x1 - x0;
        Span(u0, dux, from, to);
        Span(v0, dvx, from, to);
        if (from >= to) continue;
        const double u = u0 + dux * from, v = v0 + dvx * from;
        Color32* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (solid)
            SolidRow(row, x0 + from, x0 + to, u, v, dux, dvx, solidColor, solidAlpha);
        else
            rowFn(st, row, x0 + from, x0 + to, u, v);
    }
}

}  // namespace

void RenderTexture::DrawSprite(const Sprite& sprite, Vector2 origin, Vector2 axisX, Vector2 axisY, Color tint,
                               bool flipX, bool flipY, std::optional<Rect> clip) {
    if (pixels_.empty()) return;
    Prepared p;
    if (!Prepare({&sprite, origin, axisX, axisY, tint, flipX, flipY}, clip, width_, height_, p)) return;
    Touch(p.x0, p.y0, p.x1, p.y1);
    DrawRows(p, pixels_.data(), width_, p.y0, p.y1);
}

int RenderTexture::BandsFor(const std::vector<SpriteDraw>& draws) const {
    double covered = 0;
    for (const SpriteDraw& d : draws) covered += std::abs(static_cast<double>(d.axisX.x) * d.axisY.y -
                                                          static_cast<double>(d.axisX.y) * d.axisY.x);
    return BandCount(covered, height_);
}

void RenderTexture::DrawSprites(const std::vector<SpriteDraw>& draws, std::optional<Rect> clip, int bands) {
    if (pixels_.empty() || draws.empty()) return;
    std::vector<Prepared> prepared;
    prepared.reserve(draws.size());
    int rowLo = height_, rowHi = 0;
    for (const SpriteDraw& d : draws) {
        Prepared p;
        if (!d.sprite || !Prepare(d, clip, width_, height_, p)) continue;
        // In the order DrawSprite would, so the change count and area read the same.
        Touch(p.x0, p.y0, p.x1, p.y1);
        rowLo = std::min(rowLo, p.y0);
        rowHi = std::max(rowHi, p.y1);
        prepared.push_back(p);
    }
    if (prepared.empty()) return;
    Color32* const pixels = pixels_.data();
    const int width = width_;
    if (Application::isRepeatable()) bands = 1;  // no worker threads in a repeatable run
    // Bands of whole rows: no two share a pixel, so they need no locking.
    SplitAcrossThreads(rowHi - rowLo, bands, [&prepared, pixels, width, rowLo](int lo, int hi) {
        for (const Prepared& p : prepared) DrawRows(p, pixels, width, rowLo + lo, rowLo + hi);
    });
}

void RenderTexture::DrawSprite(const Sprite& sprite, const Rect& pixelRect, Color tint, bool flipX,
                               bool flipY) {
    DrawSprite(sprite, {pixelRect.x, pixelRect.y}, {pixelRect.width, 0}, {0, pixelRect.height}, tint, flipX,
               flipY);
}

}  // namespace engine
