// The window's drawing of the game's art: pictures (Sprites::PictureOf) in sprite quads, the
// placeholder count. Part of SdlRenderer (sdl_renderer.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include "engine/app/sdl_renderer.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

constexpr long kPictureKeepFrames = 120;  // as long as a text's texture

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp(v, 0.0f, 1.0f) * 255)); }

// The pixels whose centre is inside [lo, hi): the same rule as the solid fills.
int Edge(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

// An upright rectangle (in either direction): its pixels, and whether it is drawn mirrored.
bool UprightRect(const Vector2 (&c)[4], SDL_Rect& rect, bool& mirrorX, bool& mirrorY) {
    for (const Vector2& v : c)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::abs(v.x) > 1e6f || std::abs(v.y) > 1e6f)
            return false;
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[1].y != c[2].y || c[0].y != c[3].y) return false;
    mirrorX = c[3].x < c[0].x;
    mirrorY = c[1].y > c[0].y;  // the picture's top row at the bottom
    int x0 = Edge(std::min(c[0].x, c[3].x)), x1 = Edge(std::max(c[0].x, c[3].x));
    int y0 = Edge(std::min(c[0].y, c[1].y)), y1 = Edge(std::max(c[0].y, c[1].y));
    rect = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return rect.w > 0 && rect.h > 0;
}

// The source range [from, from + size) spread over `n` output pixels: each output pixel's
// [first, last) of source pixels (at least one).
std::vector<std::pair<int, int>> Footprints(int from, int size, int n) {
    std::vector<std::pair<int, int>> out(static_cast<size_t>(std::max(n, 0)));
    const double step = static_cast<double>(size) / n;
    for (int i = 0; i < n; ++i) {
        int a = std::min(static_cast<int>(std::floor(i * step)), size - 1);
        int b = std::max(a + 1, std::min(static_cast<int>(std::ceil((i + 1) * step)), size));
        out[static_cast<size_t>(i)] = {from + a, from + b};
    }
    return out;
}

// The picture's pixels [sx, sx + sw) x [sy, sy + sh) (rows from the top) averaged down (or
// repeated up) into the rows and columns [dx, dx + dw) x [dy, dy + dh) of `out` (straight-alpha
// ARGB8888 words, `stride` a row), the picture mirrored when flipped.
void Resample(const SpritePicture& p, int sx, int sy, int sw, int sh, std::vector<uint32_t>& out, int stride,
              int dx, int dy, int dw, int dh, bool flipX, bool flipY) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const auto cols = Footprints(sx, sw, dw), rows = Footprints(sy, sh, dh);
    for (int y = 0; y < dh; ++y) {
        const auto [sy0, sy1] = rows[static_cast<size_t>(flipY ? dh - 1 - y : y)];
        for (int x = 0; x < dw; ++x) {
            const auto [sx0, sx1] = cols[static_cast<size_t>(flipX ? dw - 1 - x : x)];
            // Premultiplied sums, so see-through pixels lend no colour to their neighbours.
            uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
            for (int yy = sy0; yy < sy1; ++yy) {
                const uint8_t* px = p.rgba.data() + (static_cast<size_t>(yy) * static_cast<size_t>(p.width) +
                                                     static_cast<size_t>(sx0)) * 4;
                for (int xx = sx0; xx < sx1; ++xx, px += 4) {
                    r += static_cast<uint64_t>(px[0]) * px[3];
                    g += static_cast<uint64_t>(px[1]) * px[3];
                    b += static_cast<uint64_t>(px[2]) * px[3];
                    a += px[3];
                    ++count;
                }
            }
            uint32_t word = 0;
            if (a > 0) {
                const auto A = static_cast<uint32_t>((a + count / 2) / count);
                const auto channel = [&](uint64_t sum) {
                    return static_cast<uint32_t>(std::min<uint64_t>(255, (sum + a / 2) / a));
                };
                word = (A << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
            }
            out[static_cast<size_t>(dy + y) * static_cast<size_t>(stride) + static_cast<size_t>(dx + x)] = word;
        }
    }
}

// The picture at w x h: stretched whole, or nine-sliced with its borders at half their pixels
// (shrunk together where the size is smaller than both).
std::vector<uint32_t> Fit(const SpritePicture& p, int w, int h, bool flipX, bool flipY) {
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    if (!p.sliced()) {
        Resample(p, 0, 0, p.width, p.height, out, w, 0, 0, w, h, flipX, flipY);
        return out;
    }
    // Source columns and rows (from the left and the top) and where they go.
    const int sl = static_cast<int>(std::lround(p.border[0])), sr = static_cast<int>(std::lround(p.border[2]));
    const int st = static_cast<int>(std::lround(p.border[3])), sb = static_cast<int>(std::lround(p.border[1]));
    auto split = [](int size, int a, int b) {
        float fa = static_cast<float>(a) / 2, fb = static_cast<float>(b) / 2;
        if (fa + fb > static_cast<float>(size)) {
            const float k = static_cast<float>(size) / (fa + fb);
            fa *= k;
            fb *= k;
        }
        const int da = static_cast<int>(std::lround(fa));
        return std::pair<int, int>{da, std::clamp(static_cast<int>(std::lround(fb)), 0, size - da)};
    };
    auto [dl, dr] = split(w, sl, sr);
    auto [dt, db] = split(h, st, sb);
    const int srcX[4] = {0, sl, p.width - sr, p.width}, srcY[4] = {0, st, p.height - sb, p.height};
    // Mirrored, the picture's left column lands on the right: its border widths swap sides.
    if (flipX) std::swap(dl, dr);
    if (flipY) std::swap(dt, db);
    const int dstX[4] = {0, dl, w - dr, w}, dstY[4] = {0, dt, h - db, h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int si = flipX ? 2 - i : i, sj = flipY ? 2 - j : j;
            Resample(p, srcX[si], srcY[sj], srcX[si + 1] - srcX[si], srcY[sj + 1] - srcY[sj], out, w, dstX[i],
                     dstY[j], dstX[i + 1] - dstX[i], dstY[j + 1] - dstY[j], flipX, flipY);
        }
    return out;
}

// Blends (straight alpha) a run of ARGB words over the window's XRGB words.
void BlendRow(uint32_t* dst, const uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = s >> 24;
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = s;
            continue;
        }
        const uint32_t d = dst[i], inv = 255 - a;
        const uint32_t rb = ((s & 0xFF00FF) * a + (d & 0xFF00FF) * inv + 0x800080) >> 8 & 0xFF00FF;
        const uint32_t g = ((s & 0x00FF00) * a + (d & 0x00FF00) * inv + 0x008000) >> 8 & 0x00FF00;
        dst[i] = 0xFF000000u | rb | g;
    }
}

// BlendRow with the sprite's tint: each colour and the alpha scaled by the tint's bytes first
// (as a colour-modulated copy does), so tinted pictures stay on the direct path.
void TintedBlendRow(uint32_t* dst, const uint32_t* src, int n, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    for (int i = 0; i < n; ++i) {
        const uint32_t s = src[i];
        const uint32_t a = (s >> 24) * ta / 255;
        if (a == 0) continue;
        const uint32_t r = ((s >> 16) & 0xFF) * tr / 255, g = ((s >> 8) & 0xFF) * tg / 255, b = (s & 0xFF) * tb / 255;
        if (a == 255) {
            dst[i] = 0xFF000000u | r << 16 | g << 8 | b;
            continue;
        }
        const uint32_t d = dst[i], inv = 255 - a;
        const uint32_t rb = (((r << 16) | b) * a + (d & 0xFF00FF) * inv + 0x800080) >> 8 & 0xFF00FF;
        const uint32_t gg = ((g << 8) * a + (d & 0x00FF00) * inv + 0x008000) >> 8 & 0x00FF00;
        dst[i] = 0xFF000000u | rb | gg;
    }
}

// Which pixel runs of each row are opaque, which see-through in part (the rest are skipped).
template <class Fitted>
void FindRuns(Fitted& f) {
    f.runs.clear();
    f.rowRuns.assign(static_cast<size_t>(f.height) + 1, 0);
    for (int y = 0; y < f.height; ++y) {
        f.rowRuns[static_cast<size_t>(y)] = static_cast<uint32_t>(f.runs.size());
        const uint32_t* row = f.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(f.width);
        int x = 0;
        while (x < f.width) {
            const uint32_t a = row[x] >> 24;
            int end = x + 1;
            if (a == 0) {
                while (end < f.width && (row[end] >> 24) == 0) ++end;
            } else if (a == 255) {
                while (end < f.width && (row[end] >> 24) == 255) ++end;
                f.runs.push_back({x, end, true});
            } else {
                while (end < f.width && (row[end] >> 24) != 0 && (row[end] >> 24) != 255) ++end;
                f.runs.push_back({x, end, false});
            }
            x = end;
        }
    }
    f.rowRuns[static_cast<size_t>(f.height)] = static_cast<uint32_t>(f.runs.size());
}

}  // namespace

void SdlRenderer::DestroyPictureTextures(CachedPicture& c) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    for (FittedPicture& f : c.fitted)
        if (f.texture) SDL_DestroyTexture(f.texture);
    c.fitted.clear();
}

bool SdlRenderer::ClipToFill(const Image* image, const Vector2 (&c)[4], SDL_Rect& before, bool& narrowed) {
    narrowed = false;
    if (!image || image->type != Image::Type::Filled ||
        (image->fillMethod != Image::FillMethod::Horizontal && image->fillMethod != Image::FillMethod::Vertical))
        return true;
    const float f = image->fillAmount();
    if (f >= 1) return true;
    if (!(f > 0)) return false;
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return false;
    // Origin 0 is the left or the bottom edge (target rows run down).
    if (image->fillMethod == Image::FillMethod::Horizontal) {
        if (image->fillOrigin == 1)
            x0 = x1 - (x1 - x0) * f;
        else
            x1 = x0 + (x1 - x0) * f;
    } else {
        if (image->fillOrigin == 1)
            y1 = y0 + (y1 - y0) * f;
        else
            y0 = y1 - (y1 - y0) * f;
    }
    const int ix0 = std::max(Edge(x0), clipX0_), ix1 = std::min(Edge(x1), clipX1_);
    const int iy0 = std::max(Edge(y0), clipY0_), iy1 = std::min(Edge(y1), clipY1_);
    if (ix1 <= ix0 || iy1 <= iy0) return false;  // an empty clip rectangle would clip nothing
    before = SDL_Rect{clipX0_, clipY0_, clipX1_ - clipX0_, clipY1_ - clipY0_};
    const SDL_Rect part{ix0, iy0, ix1 - ix0, iy1 - iy0};
    SetClip(&part);
    narrowed = true;
    return true;
}

void SdlRenderer::CountPlaceholder(const Sprite& sprite) {
    if (!sprite.placeholder) return;  // a plain shape made in code is drawn as meant
    ++placeholdersDrawn_;
    placeholderPaths_.insert(sprite.path.empty() ? sprite.name : sprite.path);
}

SdlRenderer::CachedPicture* SdlRenderer::Picture(const std::shared_ptr<const SpritePicture>& picture) {
    std::weak_ptr<const SpritePicture> owner = picture;
    auto it = pictures_.find(picture.get());
    if (it != pictures_.end() && (it->second.owner.owner_before(owner) || owner.owner_before(it->second.owner) ||
                                  it->second.owner.expired())) {
        // Another picture at the address of one that is gone.
        DestroyPictureTextures(it->second);
        pictures_.erase(it);
        it = pictures_.end();
    }
    if (it == pictures_.end()) {
        CachedPicture c;
        c.owner = owner;
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture->width,
                                      picture->height);
        if (c.texture) {
            SDL_UpdateTexture(c.texture, nullptr, picture->rgba.data(), picture->width * 4);
            SDL_SetTextureBlendMode(c.texture, picture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        } else {
            Log::Warning(fmt::format("Window: cannot make a texture for a picture ({})", SDL_GetError()));
        }
        it = pictures_.emplace(picture.get(), std::move(c)).first;
    }
    it->second.lastUsedFrame = frame_;
    return &it->second;
}

SdlRenderer::FittedPicture* SdlRenderer::Fitted(const std::shared_ptr<const SpritePicture>& picture,
                                                const SDL_Rect& dst, bool flipX, bool flipY) {
    CachedPicture* c = Picture(picture);
    for (FittedPicture& f : c->fitted)
        if (f.width == dst.w && f.height == dst.h && f.flipX == flipX && f.flipY == flipY) {
            f.lastUsedFrame = frame_;
            return &f;
        }
    // A new size right after another new one is an animated scale: drawn scaled until it holds
    // still for a frame. Pictures far larger than the frame are never resampled.
    const bool animated = c->unmatchedFrame == frame_ - 1 &&
                          (c->unmatchedWidth != dst.w || c->unmatchedHeight != dst.h);
    c->unmatchedFrame = frame_;
    c->unmatchedWidth = dst.w;
    c->unmatchedHeight = dst.h;
    if (animated || dst.w > 4 * width_ || dst.h > 4 * height_) return nullptr;
    // Copies not drawn for a while go; a dozen stay for pictures drawn at more than one size (a
    // heart over each doll, a doll bobbing between two sizes), the least recently drawn going first
    // so that sizes in use are not made again every few frames.
    constexpr size_t kMaxFitted = 12;
    auto drop = [&](std::vector<FittedPicture>::iterator it) {
        if (it->texture) SDL_DestroyTexture(it->texture);
        return c->fitted.erase(it);
    };
    for (auto it = c->fitted.begin(); it != c->fitted.end();)
        it = frame_ - it->lastUsedFrame > kPictureKeepFrames ? drop(it) : it + 1;
    while (c->fitted.size() >= kMaxFitted)
        drop(std::min_element(c->fitted.begin(), c->fitted.end(), [](const FittedPicture& a, const FittedPicture& b) {
            return a.lastUsedFrame < b.lastUsedFrame;
        }));
    FittedPicture f;
    f.pixels = Fit(*picture, dst.w, dst.h, flipX, flipY);
    f.width = dst.w;
    f.height = dst.h;
    f.flipX = flipX;
    f.flipY = flipY;
    f.lastUsedFrame = frame_;
    FindRuns(f);
    c->fitted.push_back(std::move(f));
    return &c->fitted.back();
}

void SdlRenderer::DrawPicture(const std::shared_ptr<const SpritePicture>& picture, const Vector2 (&c)[4], Color tint,
                              bool flipX, bool flipY, const std::vector<SDL_FRect>* spans) {
    if (tint.a <= 0 || picture->width <= 0 || picture->height <= 0) return;
    CachedPicture* cached = Picture(picture);
    if (!cached->texture) return;
    SDL_Rect dst;
    bool mirrorX = false, mirrorY = false;
    if (UprightRect(c, dst, mirrorX, mirrorY)) {
        if (FittedPicture* fit = Fitted(picture, dst, flipX != mirrorX, flipY != mirrorY)) {
            SDL_Rect whole = dst;
            std::vector<SDL_Rect> parts;
            if (spans) {
                for (const SDL_FRect& s : *spans)
                    parts.push_back(SDL_Rect{static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(s.w),
                                             static_cast<int>(s.h)});
            } else {
                // Within the clip rectangle.
                int x0 = std::max(whole.x, clipX0_), y0 = std::max(whole.y, clipY0_);
                int x1 = std::min(whole.x + whole.w, clipX1_), y1 = std::min(whole.y + whole.h, clipY1_);
                if (x1 <= x0 || y1 <= y0) return;
                parts.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
            }
            const uint32_t tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b), ta = Byte(tint.a);
            const bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
            const Uint32 format = windowPixels_ ? windowPixels_->format->format : 0;
            if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
                // Straight into the window's pixels, after what SDL still has queued.
                SDL_RenderFlush(renderer_);
                auto* base = static_cast<Uint8*>(windowPixels_->pixels);
                for (const SDL_Rect& r : parts) Touch(r);
                for (const SDL_Rect& r : parts)
                    for (int row = r.y; row < r.y + r.h; ++row) {
                        auto* out = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(row) * windowPixels_->pitch);
                        const size_t py = static_cast<size_t>(row - dst.y);
                        const uint32_t* in = fit->pixels.data() + py * static_cast<size_t>(dst.w);
                        // Picture columns [x0, x1) of this part.
                        const int x0 = r.x - dst.x, x1 = x0 + r.w;
                        for (uint32_t k = fit->rowRuns[py]; k < fit->rowRuns[py + 1]; ++k) {
                            const FittedPicture::Run& run = fit->runs[k];
                            const int a = std::max(run.x0, x0), b = std::min(run.x1, x1);
                            if (a >= b) continue;
                            if (!plain)
                                TintedBlendRow(out + dst.x + a, in + a, b - a, tr, tg, tb, ta);
                            else if (run.opaque)
                                std::memcpy(out + dst.x + a, in + a, static_cast<size_t>(b - a) * 4);
                            else
                                BlendRow(out + dst.x + a, in + a, b - a);
                        }
                    }
                return;
            }
            if (!fit->texture) {
                fit->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                       dst.w, dst.h);
                if (fit->texture) {
                    SDL_UpdateTexture(fit->texture, nullptr, fit->pixels.data(), dst.w * 4);
                    SDL_SetTextureBlendMode(fit->texture,
                                            picture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                }
            }
            if (fit->texture) {
                SDL_SetTextureColorMod(fit->texture, Byte(tint.r), Byte(tint.g), Byte(tint.b));
                SDL_SetTextureAlphaMod(fit->texture, Byte(tint.a));
                // A see-through tint blends even an opaque picture.
                SDL_SetTextureBlendMode(fit->texture, picture->opaque && Byte(tint.a) == 255
                                                                ? SDL_BLENDMODE_NONE
                                                                : SDL_BLENDMODE_BLEND);
                for (const SDL_Rect& r : parts) {
                    SDL_Rect src{r.x - dst.x, r.y - dst.y, r.w, r.h};
                    Touch(r);
                    SDL_RenderCopy(renderer_, fit->texture, &src, &r);
                }
                return;
            }
        }
    }
    if (picture->sliced()) {
        DrawSlicedPicture(*picture, cached->texture, c, tint, flipX, flipY);
        return;
    }
    // Rotated, animated or otherwise: the picture scaled by SDL.
    SDL_Texture* texture = cached->texture;
    SDL_SetTextureBlendMode(texture,
                            picture->opaque && Byte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Color col{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    float top = flipY ? 1.0f : 0.0f, bottom = 1 - top;
    SDL_Vertex v[4] = {{{c[0].x, c[0].y}, col, {u0, bottom}},
                       {{c[1].x, c[1].y}, col, {u0, top}},
                       {{c[2].x, c[2].y}, col, {u1, top}},
                       {{c[3].x, c[3].y}, col, {u1, bottom}}};
    // The shared edge from the top-left corner to the bottom-right one (see QuadGeometry).
    auto falling = [&](int a, int b) {
        return (v[b].position.x - v[a].position.x) * (v[b].position.y - v[a].position.y) > 0;
    };
    static const int kAcross02[6] = {0, 1, 2, 0, 2, 3};
    static const int kAcross13[6] = {1, 2, 3, 1, 3, 0};
    TouchVertices(v, 4);
    SDL_RenderGeometry(renderer_, texture, v, 4, falling(0, 2) || !falling(1, 3) ? kAcross02 : kAcross13, 6);
}

void SdlRenderer::DrawSlicedPicture(const SpritePicture& p, SDL_Texture* texture, const Vector2 (&c)[4], Color tint,
                                    bool flipX, bool flipY) {
    const Vector2 ax = c[3] - c[0], ay = c[1] - c[0];  // along the bottom edge, up the left one
    const float w = ax.Magnitude(), h = ay.Magnitude();
    if (!(w > 0.5f) || !(h > 0.5f) || !std::isfinite(w) || !std::isfinite(h)) return;
    // Borders at half their pixels, shrunk together where the quad is smaller than both.
    float left = p.border[0] / 2, bottom = p.border[1] / 2, right = p.border[2] / 2, topB = p.border[3] / 2;
    if (left + right > w) {
        const float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + topB > h) {
        const float k = h / (bottom + topB);
        bottom *= k;
        topB *= k;
    }
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(bottom, topB);
    // Along the quad (0..1 from c[0]) and in the texture (0..1 from its left and its top row).
    const float qu[4] = {0, left / w, 1 - right / w, 1};
    const float qv[4] = {0, bottom / h, 1 - topB / h, 1};
    const float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    const float L = p.border[0] / pw, B = p.border[1] / ph, R = p.border[2] / pw, T = p.border[3] / ph;
    // Texture rows run down from the top; a flipped quad starts from the picture's other side.
    const float tu[4] = {flipX ? 1 : 0.0f, flipX ? 1 - R : L, flipX ? L : 1 - R, flipX ? 0 : 1.0f};
    const float tv[4] = {flipY ? 0 : 1.0f, flipY ? T : 1 - B, flipY ? 1 - B : T, flipY ? 1 : 0.0f};
    SDL_SetTextureBlendMode(texture, p.opaque && Byte(tint.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Color col{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const Vector2 at = c[0] + ax * qu[i] + ay * qv[j];
            vertices.push_back(SDL_Vertex{{at.x, at.y}, col, {tu[i], tv[j]}});
        }
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (qu[i + 1] <= qu[i] || qv[j + 1] <= qv[j]) continue;
            const int bl = j * 4 + i, br = bl + 1, tl = bl + 4, tr = tl + 1;
            // Each cell's triangles share the edge from its top-left corner to its bottom-right one
            // on screen, which SDL draws as one copy when the cell is an upright rectangle.
            const SDL_FPoint a = vertices[static_cast<size_t>(tl)].position, b = vertices[static_cast<size_t>(br)].position;
            const bool falling = (b.x - a.x) * (b.y - a.y) > 0;
            if (falling)
                indices.insert(indices.end(), {tl, tr, br, tl, br, bl});
            else
                indices.insert(indices.end(), {bl, tl, tr, bl, tr, br});
        }
    TouchVertices(vertices.data(), static_cast<int>(vertices.size()));
    if (!indices.empty())
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
}

void SdlRenderer::DrawSpriteArc(const std::shared_ptr<Sprite>& sprite, const Vector2 (&c)[4], Color tint,
                                float degrees, bool flipX, bool flipY) {
    if (!sprite->hasPixels() && Sprites::PictureOf(*sprite) && sprite->picture)
        DrawArcPicture(sprite->picture, c, tint, degrees, flipX, flipY);
    else
        DrawArc(c, sprite->placeholderColor * tint, degrees);
}

void SdlRenderer::DrawArcPicture(const std::shared_ptr<const SpritePicture>& picture, const Vector2 (&c)[4],
                                 Color color, float degrees, bool flipX, bool flipY) {
    if (picture->width <= 0 || picture->height <= 0) return;
    const float sweep = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 360.0f) : 0.0f;
    // A tenth of a degree is finer than the ring's pixels.
    const int tenths = static_cast<int>(std::lround(sweep * 10));
    const uint32_t tr = Byte(color.r), tg = Byte(color.g), tb = Byte(color.b);
    const std::string key = fmt::format("{}:{}:{}:{}:{}:{}{}", static_cast<const void*>(picture.get()), tenths, tr,
                                        tg, tb, flipX ? 'x' : '-', flipY ? 'y' : '-');
    auto it = arcPictures_.find(key);
    if (it == arcPictures_.end()) {
        auto drawn = std::make_shared<SpritePicture>(*picture);
        const float cx = static_cast<float>(picture->width) / 2, cy = static_cast<float>(picture->height) / 2;
        const float limit = static_cast<float>(tenths) / 10 * 3.14159265f / 180;
        bool opaque = true;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                uint8_t* px = drawn->rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(picture->width) +
                                                    static_cast<size_t>(x)) * 4;
                opaque = opaque && px[3] == 255;
                // Clockwise from the top as it shows on screen, so undone for a mirrored picture.
                float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                if (flipX) dx = -dx;
                if (flipY) dy = -dy;
                float angle = std::atan2(dx, -dy);
                if (angle < 0) angle += 2 * 3.14159265f;
                if (!(angle < limit) && tenths < 3600) continue;
                px[0] = static_cast<uint8_t>(px[0] * tr / 255);
                px[1] = static_cast<uint8_t>(px[1] * tg / 255);
                px[2] = static_cast<uint8_t>(px[2] * tb / 255);
            }
        drawn->opaque = opaque;
        it = arcPictures_.emplace(key, ArcPicture{picture, std::move(drawn), 0}).first;
    }
    it->second.lastUsedFrame = frame_;
    DrawPicture(it->second.drawn, c, Color{1, 1, 1, color.a}, flipX, flipY);
}

bool SdlRenderer::OpaquePictureRectangle(const SpriteRenderer& sr, const Vector2 (&c)[4], SDL_Rect& rect) {
    if (!sr.sprite || sr.maskInteraction != SpriteMaskInteraction::None || sr.sprite->hasPixels() ||
        sr.material.HasFloat(Material::kArc) || Byte(sr.color.a) != 255)
        return false;
    const SpritePicture* picture = Sprites::PictureOf(*sr.sprite);
    if (!picture || !picture->opaque) return false;
    bool mirrorX = false, mirrorY = false;
    if (!UprightRect(c, rect, mirrorX, mirrorY)) return false;
    int x0 = std::max(rect.x, clipX0_), y0 = std::max(rect.y, clipY0_);
    int x1 = std::min(rect.x + rect.w, clipX1_), y1 = std::min(rect.y + rect.h, clipY1_);
    rect = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
}

}  // namespace engine
