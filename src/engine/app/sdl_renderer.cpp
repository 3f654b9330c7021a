/*
 * Draws a whole frame through SDL's renderer, back to front: the cameras' render queues, then the
 * UI draw list, then the GUI controls. DrawFrame picks where pixels go (straight into the window,
 * or into a frame texture that Present scales), and the stages below turn engine objects into
 * target points with y running down. Solid shapes become pixel spans that FillSpans writes, while
 * texts, sprites and regions become cached textures. The clip rectangle, spans_ and the tile maps
 * are shared by the stages, so a clip changed for one item is put back for the next. Leading items
 * that stay the same are kept as a backdrop, and tiles drawn over it are tracked so that the next
 * frame restores them and Present shows just those. Open must succeed before DrawFrame draws
 * anything, and ReadPixels and Present work on the frame drawn last.
 */
#include "engine/app/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include "engine/app/window_mapping.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/region_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {
// Font, Text and Glyph clamp to this range before they build a cache key, so a request for 300
// pixels and one for 256 share an entry. DrawWorldText skips labels below the minimum instead of
// enlarging them.
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 256;
// The test runs on each 60th frame and needs a difference above 120, so a texture goes between 121
// and 180 frames after its last use. The glyph, image, region and picture caches use the same
// limit.
constexpr long kTextKeepFrames = 120;  // a text unused this long loses its texture
constexpr int kNameFontPixels = 12;

// Clamps before rounding, so 1.2 gives 255 and -0.1 gives 0, while 0.5 is 127.5 and rounds to 128.
// An alpha of 0.999 also becomes 255, and the callers that compare with 255 then treat it as
// opaque.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
SDL_FPoint ToSdl(Vector2 v) { return {v.x, v.y}; }

// Symbols of the font for the emoji and bubble icon sprites, each in a colour of its own. All of
// them are glyphs DejaVu Sans has (a missing one would draw a box).
struct SymbolLook {
    // Compared as a whole with the result of PathOf, so a longer path that merely starts with one
    // of these finds nothing.
    const char* path;
    uint32_t code;
    // Multiplied by the sprite's tint when drawn, so fading or darkening the sprite does the same
    // to its symbol.
    Color color;
};
constexpr SymbolLook kSymbols[] = {
    {"Emoji/Heart", 0x2665, {0.92f, 0.16f, 0.32f}},     // ♥
    {"Emoji/Star", 0x2605, {1.00f, 0.78f, 0.10f}},      // ★
    {"Emoji/Music", 0x266B, {0.55f, 0.30f, 0.85f}},     // ♫
    {"Emoji/Sun", 0x2600, {1.00f, 0.60f, 0.05f}},       // ☀
    {"Emoji/Smile", 0x263A, {0.98f, 0.80f, 0.15f}},     // ☺
    {"Emoji/Flower", 0x273F, {0.95f, 0.40f, 0.70f}},    // ✿
    {"Emoji/Cake", 0x26C1, {0.80f, 0.50f, 0.35f}},      // ⛁ (stacked layers)
    {"Emoji/Ball", 0x25CF, {0.20f, 0.55f, 0.95f}},      // ●
    {"Emoji/Moon", 0x263E, {0.95f, 0.90f, 0.45f}},      // ☾
    {"Emoji/Note", 0x266A, {0.30f, 0.45f, 0.90f}},      // ♪
    {"Emoji/Gift", 0x229E, {0.90f, 0.25f, 0.30f}},      // ⊞ (a box with its ribbon)
    {"Emoji/Crown", 0x265B, {1.00f, 0.75f, 0.00f}},     // ♛
    {"Icons/BabyEat", 0x2615, {0.95f, 0.55f, 0.65f}},   // ☕
    {"Icons/AdultEat", 0x2668, {0.90f, 0.45f, 0.15f}},  // ♨
    {"Icons/Poop", 0x2601, {0.50f, 0.33f, 0.18f}},      // ☁
    {"Icons/Growup", 0x21E7, {0.25f, 0.70f, 0.30f}},    // ⇧
    {"Icons/Love", 0x2764, {0.90f, 0.10f, 0.25f}},      // ❤
    {"Icons/Heart", 0x2665, {0.95f, 0.35f, 0.55f}},     // ♥
    {"Icons/Happy", 0x263B, {0.98f, 0.75f, 0.10f}},     // ☻
};
constexpr const char* kBubblePath = "UI/MindBubble";
// Floor shadows: a soft ellipse in the renderer's colour, no name.
constexpr const char* kShadowPath = "Room/DollShadow";

// A sprite without a path can still match a special look through its name. The result refers into
// the sprite, so the sprite has to outlive it.
const std::string& PathOf(const Sprite& sprite) { return sprite.path.empty() ? sprite.name : sprite.path; }

// Both folder prefixes, "Emoji/" and "Icons/", are six characters long, so a shorter path cannot
// match and the first letter rules out most others. The pointer leads into the constant table and
// stays valid for the whole run.
const SymbolLook* FindSymbol(const std::string& path) {
    // Most sprites are in neither folder: a cheap first test.
    if (path.size() < 6 || (path[0] != 'E' && path[0] != 'I')) return nullptr;
    for (const SymbolLook& look : kSymbols)
        if (path == look.path) return &look;
    return nullptr;
}

// Two triangles for a quad of four corners in order around it. SDL draws a quad that is an
// axis-aligned rectangle as one copy, and reads its texture coordinates right only when the
// shared edge runs from the top-left corner to the bottom-right one, so that diagonal is chosen.
void QuadGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex (&v)[4]) {
    // True when the line from a to b runs down to the right in target coordinates, where y grows
    // downwards. For an upright quad (10,50), (10,20), (40,20), (40,50), corners 0 and 2 give 30 *
    // -30, which is negative, and corners 1 and 3 give 30 * 30, so the second index list is used.
    auto falling = [&](int a, int b) {
        return (v[b].position.x - v[a].position.x) * (v[b].position.y - v[a].position.y) > 0;
    };
    static const int kAcross02[6] = {0, 1, 2, 0, 2, 3};
    static const int kAcross13[6] = {1, 2, 3, 1, 3, 0};
    // When neither diagonal falls, as with some turned quads, the 0-2 split is the default. Either
    // split covers the same convex quad.
    SDL_RenderGeometry(renderer, texture, v, 4, falling(0, 2) || !falling(1, 3) ? kAcross02 : kAcross13, 6);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{0, 0, 0, 0};
    // Without an overlap the SDL result is not kept, so callers can rely on a zero width and
    // height. Rectangles that merely share an edge, such as 0..10 and 10..20, do not overlap.
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

// The pixel rectangle around target points.
SDL_Rect Around(const Vector2* points, int count) {
    // Needs at least one point, since the first one seeds the bounds.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // Rounds outwards so that no touched pixel is left out: x from 10.2 to 20.1 gives a left edge
    // of 10 and a width of 21 - 10 = 11.
    int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    return {x0, y0, static_cast<int>(std::ceil(maxX)) - x0, static_cast<int>(std::ceil(maxY)) - y0};
}
}  // namespace

// Zero means that the path has no symbol. No table entry uses that code, so the answer is
// unambiguous.
uint32_t SdlRenderer::SymbolFor(const std::string& spritePath) {
    const SymbolLook* look = FindSymbol(spritePath);
    return look ? look->code : 0;
}

std::string StripRichTextTags(const std::string& text) {
    // Runs the engine's own text layout instead of a second tag parser, so what counts as a tag
    // here is what counts as one there. The result uses the text and line number of each run and
    // the number of lines.
    TextLayout layout = Text::LayoutString(text, 14, true, Color::White(), FontStyle::Normal, 1,
                                           TextAnchor::UpperLeft, Rect{0, 0, 0, 0});
    std::string out;
    int line = 0;
    for (const TextRun& run : layout.runs) {
        for (; line < run.line; ++line) out += '\n';
        out += run.text;
    }
    // Lines at the end without runs (a trailing line break) still count.
    for (; line + 1 < static_cast<int>(layout.lines.size()); ++line) out += '\n';
    return out;
}

// The hint is set before the renderer exists, because SDL reads it when it sets up the window's
// surface. The target texture flag is needed for the frame texture that Open creates.
SDL_Renderer* SdlRenderer::CreateWindowRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

// The SDL renderer passed to Open has to be alive still, because Close destroys textures that
// belong to it.
SdlRenderer::~SdlRenderer() { Close(); }

// Can be called again on an open object, as Close first drops everything made with the former
// renderer. The font is not opened here, so a wrong font path shows up as a warning at the first
// text and does not make Open fail.
bool SdlRenderer::Open(SDL_Renderer* renderer, int logicalWidth, int logicalHeight,
                       const std::string& fontPath, std::string& error) {
    Close();
    renderer_ = renderer;
    width_ = logicalWidth;
    height_ = logicalHeight;
    fontPath_ = fontPath;
    fontMissing_ = false;
    target_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!target_) {
        error = std::string("cannot create the frame texture: ") + SDL_GetError();
        // Without a renderer, DrawFrame, ReadPixels and Present return at once, so a failed Open
        // leaves an object that simply draws nothing.
        renderer_ = nullptr;
        return false;
    }
    // The frame is opaque: copied over the window, not blended.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return true;
}

// Textures go before the renderer pointer is dropped. The renderer itself is not destroyed here,
// so that remains the job of whoever created it.
void SdlRenderer::Close() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [key, g] : glyphs_) SDL_DestroyTexture(g.texture);
    glyphs_.clear();
    for (auto& [key, image] : images_) SDL_DestroyTexture(image.texture);
    images_.clear();
    for (auto& [key, region] : regions_) SDL_DestroyTexture(region.texture);
    regions_.clear();
    for (auto& [key, picture] : pictures_) DestroyPictureTextures(picture);
    pictures_.clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    renderer_ = nullptr;
    arcPictures_.clear();
    // The kept backdrop and the recorded looks describe the former window, so a later Open must
    // start without them.
    backdropValid_ = false;
    backdropLooks_.clear();
    lastLooks_.clear();
    lastFrame_ = FrameLook{};
    tracking_ = false;
    // The next Present has to show everything, because nothing is known about what the window
    // holds then.
    unshownWhole_ = true;
}

// Turns "fonts/DejaVuSans.ttf" into "fonts/DejaVuSans-Bold.ttf". The answer is empty when the name
// has no ".ttf" or no such file exists, and the error code overload keeps a file system problem
// from throwing.
std::string SdlRenderer::BoldFacePath(const std::string& regularPath) {
    const size_t dot = regularPath.rfind(".ttf");
    if (dot == std::string::npos) return "";
    const std::string path = regularPath.substr(0, dot) + "-Bold.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : "";
}

TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, bool italic) {
    // One failure ends all further attempts until the next Open, so a missing font costs one
    // warning rather than one for each text and frame.
    if (fontMissing_) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    // The factor 4 leaves the two low bits for the styles: 12 pixels bold italic is 48 + 3 = 51,
    // and 13 pixels regular starts at 52, so keys cannot collide.
    int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // Bold texts use the family's bold face next to the regular one (DejaVuSans-Bold.ttf) when
    // it is there; otherwise the regular face is emboldened.
    TTF_Font* font = nullptr;
    bool realBold = false;
    // Bold italic skips the bold file and takes both styles from the regular face.
    if (bold && !italic) {
        const std::string boldPath = BoldFacePath(fontPath_);
        if (!boldPath.empty()) font = TTF_OpenFont(boldPath.c_str(), pixelSize);
        realBold = font != nullptr;
    }
    if (!font) font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Warning(fmt::format("Window: cannot open the font '{}' ({}); texts are not drawn", fontPath_,
                                 TTF_GetError()));
        fontMissing_ = true;
        return nullptr;
    }
    // The bold style is left out when the bold file was opened, or the strokes would be thickened
    // twice.
    TTF_SetFontStyle(font, (bold && !realBold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    fonts_[key] = font;
    return font;
}

// Gives the cached texture of a single line, rendering it on first use. The result is null for an
// empty text, a missing font or a text with nothing to draw. It points into texts_, so use it
// before DropUnusedTexts or Close runs.
const SdlRenderer::CachedText* SdlRenderer::Text(const std::string& text, int pixelSize, bool bold,
                                                 bool italic) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    // The text comes last, so colons in it cannot be mistaken for separators. "Hi" in bold at 12
    // pixels has the key "12:b-:Hi".
    std::string key = fmt::format("{}:{}{}:", pixelSize, bold ? 'b' : '-', italic ? 'i' : '-') + text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = Font(pixelSize, bold, italic);
        if (!font) return nullptr;
        // White, so one texture serves every colour through the colour and alpha mods.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        CachedText cached;
        if (surface) {
            cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            cached.width = surface->w;
            cached.height = surface->h;
            SDL_FreeSurface(surface);
        }
        // A text that cannot be drawn (only zero-width characters, say) is remembered as empty.
        it = texts_.emplace(std::move(key), cached).first;
    }
    // Refreshed on every hit, including those that only measure, because DropUnusedTexts goes by
    // this number.
    it->second.lastUsedFrame = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// x and y are the top left corner of the first line, and each further line moves down by the
// clamped size times the line height. Blank lines draw nothing but still take their height.
void SdlRenderer::DrawText(const std::string& text, int pixelSize, bool bold, bool italic, float x, float y,
                           Color color) {
    if (color.a <= 0) return;
    // Line by line: SDL_ttf draws one line per surface.
    size_t start = 0;
    float lineHeight =
        static_cast<float>(std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels)) * Text::kLineHeight;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Text with "\r\n" breaks leaves a carriage return at the end of each piece, which the
        // font would otherwise try to draw.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const CachedText* t = Text(line, pixelSize, bold, italic)) {
            SDL_Color c = ToSdl(color);
            // The texture is shared by all texts with the same key, so both mods have to be set
            // before each copy or the colour of the previous use would show.
            SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t->texture, c.a);
            // Whole pixel positions and the texture's own size mean a one-to-one copy, without
            // resampling that would blur the letters.
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->width),
                          static_cast<float>(t->height)};
            Touch(SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), t->width, t->height});
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
        }
        if (end == std::string::npos) break;
        start = end + 1;
        y += lineHeight;
    }
}

void SdlRenderer::FillQuad(const Vector2 (&corners)[4], Color color) { FillConvex(corners, 4, color); }

// For each pixel row, finds where the outline crosses the row's centre and fills between the
// leftmost and rightmost crossing. That holds for convex outlines alone, as a dent would be filled
// in. The corners may run either way around.
void SdlRenderer::FillConvex(const Vector2* p, int count, Color color) {
    if (color.a <= 0 || count < 3) return;
    float minY = p[0].y, maxY = p[0].y;
    for (int i = 0; i < count; ++i) {
        // Infinite or NaN corners are refused because the conversions to int below are undefined
        // for them.
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    // The rows whose centre is inside, within the clip rectangle.
    int row0 = static_cast<int>(std::ceil(std::max(minY - 0.5f, static_cast<float>(clipY0_))));
    // With y from 10.2 to 12.7 the rows are ceil(9.7) = 10 up to, but not including, ceil(12.2) =
    // 13. A neighbour that starts at 12.7 begins at row 13, so shapes sharing an edge neither
    // overlap nor leave a gap.
    int row1 = static_cast<int>(std::ceil(std::min(maxY - 0.5f, static_cast<float>(clipY1_))));
    for (int y = row0; y < row1; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        float x0 = std::numeric_limits<float>::infinity(), x1 = -x0;
        for (int i = 0; i < count; ++i) {
            const Vector2& a = p[i];
            const Vector2& b = p[(i + 1) % count];
            // Half-open in y, so a corner on the row's centre counts once.
            if ((a.y <= yc) == (b.y <= yc)) continue;
            // Horizontal edges never get here, because both ends fall on the same side of the
            // row's centre, so the divisor is not zero.
            float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
        AddSpan(y, x0, x1);
    }
    FillSpans(color);
}

// Rows have to arrive from top to bottom for runs to merge: a run directly under the last one with
// the same left edge and width makes that one taller. An upright rectangle thus ends up as a
// single span, however many rows it has.
void SdlRenderer::AddSpan(int y, float x0, float x1) {
    // The pixels whose centre is in [x0, x1).
    int i0 = static_cast<int>(std::ceil(std::max(x0 - 0.5f, static_cast<float>(clipX0_))));
    // With x0 = 2.5 and x1 = 5.5 the pixels are 2, 3 and 4, whose centres are 2.5, 3.5 and 4.5.
    // The clip limits are applied here, which the direct writes in FillSpans depend on.
    int i1 = static_cast<int>(std::ceil(std::min(x1 - 0.5f, static_cast<float>(clipX1_))));
    if (!(i1 > i0)) return;
    float fx = static_cast<float>(i0), fy = static_cast<float>(y), fw = static_cast<float>(i1 - i0);
    if (!spans_.empty()) {
        SDL_FRect& last = spans_.back();
        if (last.x == fx && last.w == fw && last.y + last.h == fy) {
            last.h += 1;
            return;
        }
    }
    spans_.push_back(SDL_FRect{fx, fy, fw, 1});
}

// Paints everything collected in spans_ in one colour and empties the list. The spans must lie
// inside the frame already, as the direct branch writes to memory without checking.
void SdlRenderer::FillSpans(Color color) {
    if (spans_.empty()) return;
    TouchSpans(spans_);
    SDL_Color c = ToSdl(color);
    if (c.a == 255 && windowPixels_) {
        // Opaque runs straight into the window's pixels, after what SDL still has queued. SDL's
        // own fill writes past the cache, so the many small runs of a frame cost it more.
        SDL_RenderFlush(renderer_);
        // The flush comes first because commands still queued in SDL would otherwise run later and
        // paint over these pixels. The colour is then packed once in the surface's own format.
        const Uint32 value = SDL_MapRGB(windowPixels_->format, c.r, c.g, c.b);
        auto* base = static_cast<Uint8*>(windowPixels_->pixels);
        for (const SDL_FRect& r : spans_) {
            int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
            int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
            // The pitch counts bytes and may exceed width * 4, so the row is found on the byte
            // pointer and x is added only after the cast to 32-bit words.
            for (int row = y; row < y + h; ++row)
                std::fill_n(
                    reinterpret_cast<Uint32*>(base + static_cast<ptrdiff_t>(row) * windowPixels_->pitch) + x,
                    w, value);
        }
    } else {
        SetDrawColor(color);
        SDL_RenderFillRectsF(renderer_, spans_.data(), static_cast<int>(spans_.size()));
    }
    spans_.clear();
}

void SdlRenderer::FillRect(const SDL_Rect& rect, Color color) {
    // Clips by itself, since an opaque fill may bypass SDL and with it SDL's clip rectangle.
    int x0 = std::max(rect.x, clipX0_), y0 = std::max(rect.y, clipY0_);
    int x1 = std::min(rect.x + rect.w, clipX1_), y1 = std::min(rect.y + rect.h, clipY1_);
    if (x1 <= x0 || y1 <= y0) return;
    spans_.push_back(SDL_FRect{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                               static_cast<float>(y1 - y0)});
    FillSpans(color);
}

void SdlRenderer::SetDrawColor(Color color) {
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // A fully opaque colour gives the same pixels without blending and saves reading the old ones.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Keeps two clips in step: the clip members for span fills and tile tests, and SDL's own for
// textures and triangles. Null means the whole frame. The members are also cut to the frame, so a
// clip at x = -10 with width 50 becomes 0..40.
void SdlRenderer::SetClip(const SDL_Rect* clip) {
    clipX0_ = 0;
    clipY0_ = 0;
    clipX1_ = width_;
    clipY1_ = height_;
    if (clip) {
        clipX0_ = std::max(clipX0_, clip->x);
        clipY0_ = std::max(clipY0_, clip->y);
        clipX1_ = std::min(clipX1_, clip->x + clip->w);
        clipY1_ = std::min(clipY1_, clip->y + clip->h);
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

// Caches one symbol at one size as a white texture, together with the box of its inked pixels. A
// symbol that the font lacks is stored without a texture, so it is not looked up in the font each
// time.
const SdlRenderer::CachedGlyph* SdlRenderer::Glyph(uint32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    // The size is at most 256 and fits the low 16 bits. Code 0x2665 at 64 pixels gives the key
    // 0x26650040.
    uint64_t key = (static_cast<uint64_t>(code) << 16) | static_cast<uint64_t>(pixelSize);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) {
        TTF_Font* font = Font(pixelSize, false, false);
        if (!font) return nullptr;
        CachedGlyph glyph;
        SDL_Surface* rendered = TTF_GlyphIsProvided32(font, code)
                                    ? TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255})
                                    : nullptr;
        // Converted to a known byte order, so the scan below can read alpha as the fourth byte of
        // each pixel.
        SDL_Surface* surface =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (surface) {
            // The inked part, so the symbol fills its sprite rather than the font's line box.
            int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < surface->w; ++x) {
                    // Pixels with an alpha under 16 of 255 do not count as ink, so a faint edge
                    // does not widen the box.
                    if (row[x * 4 + 3] < 16) continue;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
            SDL_UnlockSurface(surface);
            // Without any ink x1 is still -1, and the entry keeps no texture. Otherwise the whole
            // surface is uploaded and the box tells DrawSprite which part to show.
            if (x1 >= x0) {
                glyph.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                glyph.x = x0;
                glyph.y = y0;
                glyph.width = x1 - x0 + 1;
                glyph.height = y1 - y0 + 1;
            }
            SDL_FreeSurface(surface);
        }
        it = glyphs_.emplace(key, glyph).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Entries are found by the sprite's address, which a new sprite may get after an old one is gone.
// The weak pointer kept with each entry tells the two apart.
SDL_Texture* SdlRenderer::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
    std::weak_ptr<const void> owner = sprite;
    auto it = images_.find(sprite.get());
    if (it != images_.end()) {
        CachedImage& c = it->second;
        // Neither pointer ordering before the other means that both share one control block, so
        // this is the same object and not another one at the same address.
        bool same = !c.owner.owner_before(owner) && !owner.owner_before(c.owner) && !c.owner.expired();
        // A replaced pixel buffer or a new size makes the texture anew as well.
        if (!same || c.pixels != sprite->pixels.data() || c.width != sprite->width ||
            c.height != sprite->height) {
            SDL_DestroyTexture(c.texture);
            images_.erase(it);
            it = images_.end();
        }
    }
    if (it == images_.end()) {
        CachedImage c;
        c.owner = owner;
        c.pixels = sprite->pixels.data();
        c.width = sprite->width;
        c.height = sprite->height;
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      sprite->width, sprite->height);
        if (c.texture) {
            // The sprite keeps its bottom row first; a texture's first row is its top.
            std::vector<Color32> rows(sprite->pixels.size());
            size_t w = static_cast<size_t>(sprite->width), h = static_cast<size_t>(sprite->height);
            // Copies the rows in reverse: with 3 rows, texture row 0 takes sprite row 2 and
            // texture row 2 takes sprite row 0.
            for (size_t y = 0; y < h; ++y)
                std::copy_n(sprite->pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w), w,
                            rows.begin() + static_cast<std::ptrdiff_t>(y * w));
            SDL_UpdateTexture(c.texture, nullptr, rows.data(), sprite->width * 4);
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        } else {
            Log::Warning(fmt::format("Window: cannot make a texture for the sprite '{}' ({})", sprite->name,
                                     SDL_GetError()));
        }
        // Stored even when no texture could be made, so the warning is not repeated on each frame.
        // DrawSprite then falls back to the placeholder look.
        it = images_.emplace(sprite.get(), std::move(c)).first;
    }
    it->second.lastUsedFrame = frame_;
    return it->second.texture;
}

// Keeps one streaming texture per region, found by instance id, and remakes it when the composed
// size changes. The result is null when the region has no pixels or the texture could not be made.
SDL_Texture* SdlRenderer::RegionTexture(RegionRenderer& region) {
    const uint64_t version = region.composedVersion();
    const Sprite& pixels = region.Composed();
    if (!pixels.hasPixels()) return nullptr;
    auto it = regions_.find(region.GetInstanceID());
    if (it != regions_.end() && (it->second.width != pixels.width || it->second.height != pixels.height)) {
        SDL_DestroyTexture(it->second.texture);
        regions_.erase(it);
        it = regions_.end();
    }
    if (it == regions_.end()) {
        CachedRegion c;
        c.width = pixels.width;
        c.height = pixels.height;
        c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, c.width,
                                      c.height);
        if (!c.texture)
            Log::Warning(fmt::format("Window: cannot make a texture for the region '{}' ({})", region.name(),
                                     SDL_GetError()));
        else
            SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        it = regions_.emplace(region.GetInstanceID(), c).first;
    }
    CachedRegion& c = it->second;
    c.lastUsedFrame = frame_;
    RegionRenderer::Area area = region.TakeChangedArea();
    if (c.texture && (!c.uploaded || c.version != version)) {
        // Only after the paint changed, only the part that changed (all of it the first time): a
        // streaming texture written in place, top row first.
        if (!c.uploaded || area.x0 >= area.x1 || area.y0 >= area.y1) area = {0, 0, c.width, c.height};
        // The area counts rows from the bottom and the texture from the top. In a region 100 high,
        // rows 10 to 30 become a box at y = 70 with height 20, whose first row reads source row
        // 100 - 1 - 70 = 29.
        const SDL_Rect box{area.x0, c.height - area.y1, area.x1 - area.x0, area.y1 - area.y0};
        void* out = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(c.texture, &box, &out, &pitch) == 0) {
            const size_t w = static_cast<size_t>(c.width), h = static_cast<size_t>(c.height);
            const size_t bw = static_cast<size_t>(box.w);
            for (int row = 0; row < box.h; ++row) {
                const size_t y = static_cast<size_t>(box.y + row);  // from the top
                // Each row is copied separately, because the locked memory may have a wider pitch
                // than the box.
                std::memcpy(static_cast<uint8_t*>(out) + static_cast<size_t>(row) * static_cast<size_t>(pitch),
                            pixels.pixels.data() + (h - 1 - y) * w + static_cast<size_t>(area.x0), bw * 4);
            }
            SDL_UnlockTexture(c.texture);
            // Marked as current only after a successful lock, so a failed upload is tried again on
            // the next call.
            c.version = version;
            c.uploaded = true;
            ++regionUploads_;
        }
    }
    return c.texture;
}

void SdlRenderer::FillTexturedQuad(SDL_Texture* texture, const Vector2 (&corners)[4], Color tint, bool flipX,
                                   bool flipY) {
    if (tint.a <= 0) return;
    SDL_Color c = ToSdl(tint);
    // The corners come as bottom left, top left, top right, bottom right, and v = 0 is the
    // texture's top row. The bottom corners therefore get v = 1 unless the sprite is flipped.
    // Flipping swaps coordinates and leaves the corners alone.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    float top = flipY ? 1.0f : 0.0f, bottom = 1 - top;
    SDL_Vertex v[4] = {{ToSdl(corners[0]), c, {u0, bottom}},
                       {ToSdl(corners[1]), c, {u0, top}},
                       {ToSdl(corners[2]), c, {u1, top}},
                       {ToSdl(corners[3]), c, {u1, bottom}}};
    TouchVertices(v, 4);
    QuadGeometry(renderer_, texture, v);
}

// The axes are half axes and may be turned or skewed, so one routine covers circles, leaning
// bubbles and flattened shadows. Each row's span comes from solving the ellipse equation for dx.
void SdlRenderer::FillEllipse(Vector2 centre, Vector2 axisX, Vector2 axisY, Color color) {
    if (color.a <= 0) return;
    // The determinant is zero when the axes are parallel or one is zero, and then there is no area
    // to fill. The negated comparison also catches NaN.
    float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (!(std::abs(det) > 1e-6f) || !std::isfinite(det) || !std::isfinite(centre.x) ||
        !std::isfinite(centre.y))
        return;
    // The point (centre.x + dx, centre.y + dy) is inside where a dx^2 + 2 b dy dx + c dy^2 <= det^2.
    float a = axisX.y * axisX.y + axisY.y * axisY.y;
    float b = -(axisX.x * axisX.y + axisY.x * axisY.y);
    float c = axisX.x * axisX.x + axisY.x * axisY.x;
    // The lowest and highest points lie this far from the centre. The value of a cannot be zero
    // here, as the determinant would be zero too, so the divisions below are valid.
    float halfHeight = std::sqrt(a);
    int row0 =
        static_cast<int>(std::ceil(std::max(centre.y - halfHeight - 0.5f, static_cast<float>(clipY0_))));
    int row1 =
        static_cast<int>(std::ceil(std::min(centre.y + halfHeight - 0.5f, static_cast<float>(clipY1_))));
    for (int y = row0; y < row1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - centre.y;
        // For a circle of radius 5 and dy = 3, a, c and det are 25 and b is 0, so disc is 25 *
        // (625 - 225) = 10000. The root is 100, and 100 / 25 gives a half width of 4.
        float disc = b * b * dy * dy - a * (c * dy * dy - det * det);
        if (disc <= 0) continue;
        float root = std::sqrt(disc);
        AddSpan(y, centre.x + (-b * dy - root) / a, centre.x + (-b * dy + root) / a);
    }
    FillSpans(color);
}

// Draws a straight piece of a line as a quad, with a width and a colour at each end. Very short
// pieces are skipped, as they have no usable direction to build the sides from.
void SdlRenderer::FillBand(Vector2 a, Vector2 b, float widthA, float widthB, Color colorA, Color colorB) {
    Vector2 d = b - a;
    float length = d.Magnitude();
    if (length < 1e-4f || (colorA.a <= 0 && colorB.a <= 0)) return;
    // The unit vector across the band. From (0,0) to (10,0) with width 4 it is (0,1), and the
    // corners at the first end lie at y = 2 and y = -2.
    Vector2 n{-d.y / length, d.x / length};
    Vector2 corners[4] = {a + n * (widthA / 2), a - n * (widthA / 2), b - n * (widthB / 2),
                          b + n * (widthB / 2)};
    SDL_Color ca = ToSdl(colorA), cb = ToSdl(colorB);
    // Compared after rounding to bytes, so colours that would look the same take the span path,
    // with its exact pixel edges.
    if (ca.r == cb.r && ca.g == cb.g && ca.b == cb.b && ca.a == cb.a) {
        FillConvex(corners, 4, colorA);
        return;
    }
    // A colour running along the band: triangles, blended only where a colour is see-through.
    SDL_SetRenderDrawBlendMode(renderer_,
                               ca.a == 255 && cb.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // SDL uses the renderer's draw blend mode when geometry has no texture, which is why it was
    // set just above. The colours are interpolated between the two ends.
    SDL_Vertex v[4] = {{ToSdl(corners[0]), ca, {0, 0}},
                       {ToSdl(corners[1]), ca, {0, 0}},
                       {ToSdl(corners[2]), cb, {0, 0}},
                       {ToSdl(corners[3]), cb, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    TouchVertices(v, 4);
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

// Tries the looks in order: the sprite's own pixels, a picture, then the placeholder looks, which
// are symbol, bubble, shadow and finally a plain named quad. OpaqueRectangle has to rule out each
// look that is not that plain quad, so a new look added here needs its exclusion there too.
void SdlRenderer::DrawSprite(const std::shared_ptr<Sprite>& sprite, const Vector2 (&c)[4], Color tint,
                             bool flipX, bool flipY, bool withName) {
    if (sprite->hasPixels()) {
        if (SDL_Texture* texture = SpriteTexture(sprite)) {
            FillTexturedQuad(texture, c, tint, flipX, flipY);
            return;
        }
    } else if (Sprites::PictureOf(*sprite)) {
        DrawPicture(sprite->picture, c, tint, flipX, flipY);
        return;
    }
    CountPlaceholder(*sprite);
    const std::string& path = PathOf(*sprite);
    Vector2 axisX = c[3] - c[0], axisY = c[1] - c[0];
    if (const SymbolLook* look = FindSymbol(path)) {
        // The lengths of the quad's sides in pixels, which hold for a turned sprite as well,
        // unlike its bounding box.
        float w = axisX.Magnitude(), h = axisY.Magnitude();
        // A glyph texture of about the drawn size, from a few sizes so the cache stays small.
        int size = 16;
        while (size < std::max(w, h) && size < kMaxFontPixels) size *= 2;
        // Sizes double from 16 up to 256, so a 40 pixel sprite uses the 64 pixel glyph scaled
        // down. Quads without width or height are left out before the divisions below.
        if (const CachedGlyph* g = Glyph(look->code, size); g && w > 0 && h > 0) {
            // The largest part of the quad with the glyph's own aspect, centred.
            float aspect = static_cast<float>(g->width) / static_cast<float>(g->height);
            float fx = 1, fy = 1;
            // A quad of 100 by 50 with a square glyph has ratio 2 against 1, so fx = 50 / 100 =
            // 0.5. The symbol takes the middle half of the width and the full height.
            if (w / h > aspect)
                fx = h * aspect / w;
            else
                fy = w / aspect / h;
            Vector2 o = c[0] + axisX * ((1 - fx) / 2) + axisY * ((1 - fy) / 2);
            Vector2 ex = axisX * fx, ey = axisY * fy;
            SDL_Color col = ToSdl(look->color * tint);
            int texW = 1, texH = 1;
            SDL_QueryTexture(g->texture, nullptr, nullptr, &texW, &texH);
            // The coordinates are fractions of the whole texture, which is larger than the inked
            // box by the font's margins.
            float tw = static_cast<float>(texW), th = static_cast<float>(texH);
            float u0 = static_cast<float>(g->x) / tw, u1 = static_cast<float>(g->x + g->width) / tw;
            float v0 = static_cast<float>(g->y) / th, v1 = static_cast<float>(g->y + g->height) / th;
            if (flipX) std::swap(u0, u1);
            if (flipY) std::swap(v0, v1);
            SDL_Vertex v[4] = {{ToSdl(o), col, {u0, v1}},
                               {ToSdl(o + ey), col, {u0, v0}},
                               {ToSdl(o + ex + ey), col, {u1, v0}},
                               {ToSdl(o + ex), col, {u1, v1}}};
            TouchVertices(v, 4);
            QuadGeometry(renderer_, g->texture, v);
            return;
        }
        // Without the font the symbol falls back to the named quad below.
    } else if (path == kBubblePath) {
        Vector2 centre = c[0] + (axisX + axisY) * 0.5f;
        Vector2 hx = axisX * 0.5f, hy = axisY * 0.5f;
        FillEllipse(centre, hx, hy, Color{0.25f, 0.25f, 0.3f, 1} * tint);
        // A thin outline: the white inside is 2 pixels smaller each way.
        auto inset = [](Vector2 half) {
            float m = half.Magnitude();
            // A half axis of 2 pixels or less shrinks to zero. FillEllipse then draws nothing, so
            // a tiny bubble shows the outline colour alone.
            return m > 2 ? half * ((m - 2) / m) : Vector2{0, 0};
        };
        FillEllipse(centre, inset(hx), inset(hy), tint);
        return;
    } else if (path == kShadowPath) {
        FillEllipse(c[0] + (axisX + axisY) * 0.5f, axisX * 0.5f, axisY * 0.5f, tint);
        return;
    }
    FillQuad(c, sprite->placeholderColor * tint);
    if (withName) DrawSpriteName(*sprite, c, tint);
}

// Draws the whole quad at a quarter of the alpha, then a pie over it, clockwise from the middle of
// the top edge. The pie's rim is the ellipse that fits the quad, so 90 degrees ends at the middle
// of the right edge.
void SdlRenderer::DrawArc(const Vector2 (&c)[4], Color color, float degrees) {
    Color faint = color;
    faint.a *= 0.25f;
    FillQuad(c, faint);
    // An angle that is not finite counts as zero, which leaves just the faint quad.
    const float sweep = std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 360.0f) : 0.0f;
    if (sweep <= 0) return;
    const Vector2 hx = (c[3] - c[0]) * 0.5f, hy = (c[1] - c[0]) * 0.5f;
    const Vector2 centre = c[0] + hx + hy;
    // Thin slices from the centre: each one is convex, however far the arc runs.
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / 7.5f)));
    // Sine goes with the quad's x axis and cosine with its y axis, which puts zero degrees at the
    // top. A sweep of 100 degrees needs ceil(13.3) = 14 slices of about 7.1 degrees.
    auto at = [&](float deg) {
        const float r = deg * 3.14159265f / 180.0f;
        return centre + hx * std::sin(r) + hy * std::cos(r);
    };
    Vector2 previous = at(0);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 next = at(sweep * static_cast<float>(i) / static_cast<float>(steps));
        const Vector2 slice[3] = {centre, previous, next};
        // Neighbouring slices share an edge, and the filler's half-open rule gives each pixel to
        // one of them, so a see-through colour shows no darker seams.
        FillConvex(slice, 3, color);
        previous = next;
    }
}

// Paints a slanted white band across the quad, placed by location from 0 to 1. With width 0.25 the
// offset runs from -0.45 to 1.25: at 0 the band's top right corner is at -0.125, and at 1 its
// bottom left corner is at 1.125. Both are outside, so the shine enters and leaves without a jump.
void SdlRenderer::DrawShine(const Vector2 (&c)[4], float location, float width, float alpha) {
    if (!std::isfinite(location) || !std::isfinite(width) || width <= 0 || alpha <= 0) return;
    const float w = std::min(width, 1.0f);
    const float slant = 0.2f;  // the band leans right by this part of the width from bottom to top
    // Its centre runs from fully left of the picture to fully right of it.
    const float u = -w - slant + std::clamp(location, 0.0f, 1.0f) * (1 + 2 * w + slant);
    // The band in the quad's own coordinates (u across, v up), clipped to the unit square.
    std::vector<std::pair<float, float>> poly = {
        {u - w / 2, 0}, {u - w / 2 + slant, 1}, {u + w / 2 + slant, 1}, {u + w / 2, 0}};
    // Cuts the band at the left edge and then at the right one. The top and bottom need no cut,
    // since v already stays within 0 and 1.
    for (int side = 0; side < 2; ++side) {
        std::vector<std::pair<float, float>> out;
        const float edge = side == 0 ? 0.0f : 1.0f;
        auto inside = [&](const std::pair<float, float>& p) { return side == 0 ? p.first >= edge : p.first <= edge; };
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) {
                // The two points lie on different sides of the edge, so their u values differ and
                // the division is defined.
                const float t = (edge - a.first) / (b.first - a.first);
                out.emplace_back(edge, a.second + t * (b.second - a.second));
            }
        }
        poly = std::move(out);
        // Fewer than three points means that the band lies wholly outside the picture.
        if (poly.size() < 3) return;
    }
    const Vector2 ax = c[3] - c[0], ay = c[1] - c[0];
    std::vector<Vector2> points;
    for (const auto& [pu, pv] : poly) points.push_back(c[0] + ax * pu + ay * pv);
    // A convex band cut by straight edges stays convex, as FillConvex requires.
    FillConvex(points.data(), static_cast<int>(points.size()), Color{1, 1, 1, 0.55f * alpha});
}

// Used both to draw a name and to test whether later sprites hide it, so the tested box is the
// drawn one. The output is set only when the result is true.
bool SdlRenderer::SpriteNameBox(const Sprite& sprite, const Vector2 (&c)[4], SDL_Rect& text) {
    if (sprite.name.empty()) return false;
    SDL_Rect box = Around(c, 4);
    // The name only where it fits a little: tiny sprites would be all label.
    if (box.w < 24 || box.h < 14) return false;
    const CachedText* t = Text(sprite.name, kNameFontPixels, false, false);
    if (!t) return false;
    // Where DrawText puts it.
    float x = static_cast<float>(box.x) + (static_cast<float>(box.w) - static_cast<float>(t->width)) / 2;
    // Centred on the sprite's box: a text 14 high in a box 50 high starts 18 pixels down. A name
    // wider than the sprite sticks out on both sides, so it can be visible where the sprite itself
    // is not.
    float y = static_cast<float>(box.y) + (static_cast<float>(box.h) - static_cast<float>(t->height)) / 2;
    text = SDL_Rect{static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), t->width, t->height};
    return true;
}

void SdlRenderer::DrawSpriteName(const Sprite& sprite, const Vector2 (&c)[4], Color tint) {
    SDL_Rect box;
    if (!SpriteNameBox(sprite, c, box)) return;
    DrawText(sprite.name, kNameFontPixels, false, false, static_cast<float>(box.x), static_cast<float>(box.y),
             Color{0.1f, 0.1f, 0.1f, 0.85f * tint.a});
}

// Answers on the cautious side: one open tile touched by the rectangle makes it false, even if
// just a corner of that tile is concerned.
bool SdlRenderer::TilesCover(const SDL_Rect& rect) const {
    int x0 = std::max(rect.x, clipX0_), y0 = std::max(rect.y, clipY0_);
    int x1 = std::min(rect.x + rect.w, clipX1_), y1 = std::min(rect.y + rect.h, clipY1_);
    const int across = TilesAcross();
    for (int ty = y0 / kTile; ty * kTile < y1; ++ty)
        for (int tx = x0 / kTile; tx * kTile < x1; ++tx)
            if (!coveredTiles_[static_cast<size_t>(ty * across + tx)]) return false;
    return true;  // also when nothing of it is inside the clip rectangle
}

// Screen y runs up and target y runs down: in a frame 600 high, y = 100 becomes 500. It needs
// camera_, which is set only while DrawWorld runs.
Vector2 SdlRenderer::ToTarget(Vector3 world) const {
    Vector3 s = camera_->WorldToScreenPoint(world);
    return {s.x, static_cast<float>(height_) - s.y};
}

void SdlRenderer::DrawWorldText(const WorldText& label, float pxPerUnit) {
    Transform* t = label.transform();
    if (!t || label.text.empty()) return;
    const std::string shown = label.visibleText();
    const float scale = std::fabs(t->lossyScale().y);
    // Dividing by the line height factor makes characterSize the height of a text line in world
    // units, not the font size. The scale's sign is dropped, so a mirrored label keeps its size.
    const int size =
        static_cast<int>(std::lround(label.characterSize * scale * pxPerUnit / Text::kLineHeight));
    if (size < kMinFontPixels) return;
    const CachedText* text = Text(shown, size, true, false);
    if (!text) return;
    Vector2 at = ToTarget(t->position());
    float x = at.x - static_cast<float>(text->width) / 2, y = at.y - static_cast<float>(text->height) / 2;
    // A dark copy one pixel right and down goes first, so the label stays readable on a bright
    // floor. Its alpha follows the label's, and both fade together.
    DrawText(shown, size, true, false, x + 1, y + 1, Color{0, 0, 0, 0.6f * label.color.a});
    DrawText(shown, size, true, false, x, y, label.color);
}

// The camera's rectangle has its origin at the bottom, so its upper edge gives the top row. In a
// frame 600 high, a rectangle from y = 0 to 300 starts at row 300.
SDL_Rect SdlRenderer::CameraClip(const Camera& camera) const {
    Rect px = camera.pixelRect();
    return SDL_Rect{static_cast<int>(std::floor(px.x)),
                    static_cast<int>(std::floor(static_cast<float>(height_) - px.yMax())),
                    static_cast<int>(std::ceil(px.width)), static_cast<int>(std::ceil(px.height))};
}

void SdlRenderer::DrawFrame() {
    if (!renderer_ || !target_) return;
    ++frame_;
    tracking_ = false;
    backdropReused_ = false;
    placeholdersDrawn_ = 0;
    placeholderPaths_.clear();
    // A window of the logical size is drawn straight into: no frame copy for Present to make.
    SDL_SetRenderTarget(renderer_, nullptr);
    // The target was reset before asking for the size, because SDL reports the size of the target
    // texture while one is set.
    int outW = 0, outH = 0;
    direct_ = SDL_RenderGetWindow(renderer_) && SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 &&
              outW == width_ && outH == height_;
    if (!direct_) SDL_SetRenderTarget(renderer_, target_);
    // The window's own pixels when the software renderer draws into them (always so for a
    // software renderer on a window) and they are plain 32-bit words.
    windowPixels_ = nullptr;
    SDL_RendererInfo info{};
    if (direct_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        // Fetched anew for each frame, since a resize makes the former surface invalid, and
        // dropped again when the frame is done. Where any condition fails, the fills go through
        // SDL.
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
        if (surface && surface->pixels && !SDL_MUSTLOCK(surface) && surface->w == width_ &&
            surface->h == height_ && surface->format->BytesPerPixel == 4)
            windowPixels_ = surface;
    }
    SetClip(nullptr);
    std::vector<Camera*> cameras = RenderQueue::ScreenCameras();
    // The black under the cameras, unless the first one paints all of the frame anyway.
    bool covered = false;
    // The same condition under which DrawWorld can reuse its backdrop: a solid first camera over
    // the whole frame. The black fill therefore never wipes pixels that the backdrop logic expects
    // to find in the window.
    if (!cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor) {
        SDL_Rect full{0, 0, width_, height_}, clip = CameraClip(*cameras.front());
        covered = Intersect(clip, full).w == width_ && Intersect(clip, full).h == height_;
    }
    if (!covered) FillRect(SDL_Rect{0, 0, width_, height_}, Color{0, 0, 0, 1});
    DrawWorld(cameras);
    SetClip(nullptr);
    DrawUi();
    SetClip(nullptr);
    DrawGui();
    SetClip(nullptr);
    // What Present has to show: the tiles put back and drawn over, or the whole frame.
    const size_t tiles = static_cast<size_t>(TilesAcross() * TilesDown());
    if (backdropReused_ && unshownTiles_.size() == tiles && lastDirtyTiles_.size() == tiles) {
        // Last frame's dirty tiles were restored and this frame's were drawn over, so both differ
        // from what the window shows. The values are added up, so frames drawn without a Present
        // in between are not lost.
        for (size_t i = 0; i < tiles; ++i) unshownTiles_[i] |= lastDirtyTiles_[i] | dirtyTiles_[i];
    } else {
        unshownWhole_ = true;
        unshownTiles_.assign(tiles, 0);
    }
    // This frame's drawn-over tiles become the ones that the next frame has to restore.
    if (tracking_) std::swap(lastDirtyTiles_, dirtyTiles_);
    tracking_ = false;
    windowPixels_ = nullptr;
    // The order matters: pictures inside a reused backdrop are not drawn, so they must be marked
    // as used before the unused entries are dropped.
    if (frame_ % 60 == 0) {
        KeepBackdropPictures();
        DropUnusedTexts();
    }
}

// The order is origin, up, far corner, right. The drawing code relies on it: corner 3 minus corner
// 0 is the sprite's x axis and corner 1 minus corner 0 its y axis.
void SdlRenderer::SpriteCorners(const SpriteRenderer& sr, Vector2 (&c)[4]) const {
    SpriteRenderer::Quad q = sr.WorldQuad();
    c[0] = ToTarget(q.origin);
    c[1] = ToTarget(q.origin + q.axisY);
    c[2] = ToTarget(q.origin + q.axisX + q.axisY);
    c[3] = ToTarget(q.origin + q.axisX);
}

// Tells whether a sprite would be drawn as one opaque, upright, plain quad, and which pixels that
// fills. DrawItems leaves out whatever lies under such a rectangle, so a wrong yes would leave
// holes in the picture.
bool SdlRenderer::OpaqueRectangle(const SpriteRenderer& sr, const Vector2 (&c)[4], SDL_Rect& rect) const {
    if (!sr.sprite || sr.maskInteraction != SpriteMaskInteraction::None || sr.sprite->hasPixels() ||
        sr.material.HasFloat(Material::kArc) || sr.sprite->picture)
        return false;
    const std::string& path = PathOf(*sr.sprite);
    if (FindSymbol(path) || path == kBubblePath || path == kShadowPath ||
        ToSdl(sr.sprite->placeholderColor * sr.color).a != 255)
        return false;
    for (const Vector2& v : c)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    // Exact equality is wanted, as the slightest turn gives the quad slanted edges. A quad turned
    // by 90 degrees is refused too and simply goes through DrawSprite.
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[1].y != c[2].y || c[0].y != c[3].y) return false;
    // The pixels FillQuad would fill: those whose centre is inside, within the clip rectangle.
    auto edge = [](float v, int lo, int hi) {
        return static_cast<int>(
            std::ceil(std::clamp(v - 0.5f, static_cast<float>(lo), static_cast<float>(hi))));
    };
    // The smaller and larger edge are sorted out first, as a negative scale can swap the corners.
    // Edges at 10.2 and 20.7 give pixels 10 up to, but not including, 21.
    int x0 = edge(std::min(c[0].x, c[2].x), clipX0_, clipX1_),
        x1 = edge(std::max(c[0].x, c[2].x), clipX0_, clipX1_);
    int y0 = edge(std::min(c[0].y, c[1].y), clipY0_, clipY1_),
        y1 = edge(std::max(c[0].y, c[1].y), clipY0_, clipY1_);
    rect = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Appends to visibleSpans_ the parts of a rectangle that lie in tiles not covered yet, one run of
// open tiles at a time. A rectangle over three tiles with the middle one covered gives two spans.
// It must lie inside the frame, as it indexes the tile map directly.
void SdlRenderer::AddUncovered(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const int across = TilesAcross();
    for (int ty = rect.y / kTile; ty * kTile < rect.y + rect.h; ++ty) {
        int y0 = std::max(rect.y, ty * kTile), y1 = std::min(rect.y + rect.h, (ty + 1) * kTile);
        int runStart = -1;
        int lastTile = (rect.x + rect.w - 1) / kTile;
        // Goes one tile past the last, where open is false, so a run that reaches the right edge
        // is closed as well.
        for (int tx = rect.x / kTile; tx <= lastTile + 1; ++tx) {
            bool open = tx <= lastTile && !coveredTiles_[static_cast<size_t>(ty * across + tx)];
            if (open && runStart < 0) runStart = tx;
            if (!open && runStart >= 0) {
                int x0 = std::max(rect.x, runStart * kTile), x1 = std::min(rect.x + rect.w, tx * kTile);
                visibleSpans_.push_back(SDL_FRect{static_cast<float>(x0), static_cast<float>(y0),
                                                  static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)});
                runStart = -1;
            }
        }
    }
}

void SdlRenderer::CoverTiles(const SDL_Rect& rect) {
    // Only tiles the rectangle holds whole (a tile cut by the frame's edge counts whole).
    if (rect.w <= 0 || rect.h <= 0) return;
    const int across = TilesAcross();
    // The start rounds up and the end rounds down, which leaves out tiles that are only partly
    // under the rectangle. Counting those as covered would drop pixels that are still visible.
    int tx0 = (rect.x + kTile - 1) / kTile, ty0 = (rect.y + kTile - 1) / kTile;
    int tx1 = rect.x + rect.w >= width_ ? across : (rect.x + rect.w) / kTile;
    int ty1 = rect.y + rect.h >= height_ ? TilesDown() : (rect.y + rect.h) / kTile;
    for (int ty = ty0; ty < ty1; ++ty)
        for (int tx = tx0; tx < tx1; ++tx) coveredTiles_[static_cast<size_t>(ty * across + tx)] = 1;
}

// Works on items from up to, but not including, to, in two passes. The first goes from front to
// back and notes which parts of opaque rectangles can be seen. The second paints from back to
// front with those parts. The background flag is off when a kept backdrop already lies underneath.
void SdlRenderer::DrawItems(const std::vector<RenderItem>& items, size_t from, size_t to, bool background) {
    const SDL_Rect clip{clipX0_, clipY0_, clipX1_ - clipX0_, clipY1_ - clipY0_};
    // Walked back to front: the parts of each opaque upright placeholder, and of the
    // background, that no later one hides. Those fills are most of a busy room's pixels.
    std::fill(coveredTiles_.begin(), coveredTiles_.end(), uint8_t{0});
    coveredTiles_.resize(static_cast<size_t>(TilesAcross() * TilesDown()), 0);
    std::vector<std::pair<size_t, size_t>> visible(items.size(), {0, 0});  // [from, to) of visibleSpans_
    std::vector<bool> occluder(items.size(), false), nameHidden(items.size(), false),
        pictured(items.size(), false);
    visibleSpans_.clear();
    // The target corners of each sprite, made once.
    struct Corners {
        Vector2 c[4];
    };
    std::vector<Corners> corners(items.size());
    // The decrement sits in the test, so the body sees to - 1 down to from, and the unsigned index
    // does not wrap when from is 0.
    for (size_t i = to; i-- > from;) {
        auto* sr = dynamic_cast<SpriteRenderer*>(items[i].renderer);
        if (!sr) continue;
        SpriteCorners(*sr, corners[i].c);
        SDL_Rect rect;
        // Opaque pictures hide what is under them as placeholders do.
        pictured[i] = OpaquePictureRectangle(*sr, corners[i].c, rect);
        if (!pictured[i] && !OpaqueRectangle(*sr, corners[i].c, rect)) continue;
        occluder[i] = true;
        // The visible parts are taken before the sprite covers its own tiles further down. The
        // other way around it would hide itself.
        visible[i].first = visibleSpans_.size();
        AddUncovered(rect);
        visible[i].second = visibleSpans_.size();
        // Its name too, when that is under later sprites as a whole.
        SDL_Rect name;
        nameHidden[i] = pictured[i] || !SpriteNameBox(*sr->sprite, corners[i].c, name) || TilesCover(name);
        CoverTiles(rect);
    }
    if (background && camera_->clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera_->backgroundColor;
        const size_t first = visibleSpans_.size();
        // The background lies behind all items, so it comes after the whole walk, and only tiles
        // that no opaque sprite covers are filled.
        AddUncovered(clip);
        spans_.assign(visibleSpans_.begin() + static_cast<std::ptrdiff_t>(first), visibleSpans_.end());
        FillSpans(Color{bg.r, bg.g, bg.b, 1});
    }
    const Rect px = camera_->pixelRect();
    // An orthographic size is half the visible height: 600 pixels with size 5 give 60 pixels per
    // world unit.
    const float pxPerUnit = camera_->orthographicSize > 0 ? px.height / (2 * camera_->orthographicSize) : 1;
    // The screen rectangles of the masks, made when the first masked sprite asks.
    std::vector<std::pair<const SpriteMask*, SDL_Rect>> masks;
    bool masksMade = false;
    for (size_t index = from; index < to; ++index) {
        const RenderItem& item = items[index];
        if (auto* sr = dynamic_cast<SpriteRenderer*>(item.renderer)) {
            const Vector2(&c)[4] = corners[index].c;
            if (occluder[index]) {
                spans_.assign(visibleSpans_.begin() + static_cast<std::ptrdiff_t>(visible[index].first),
                              visibleSpans_.begin() + static_cast<std::ptrdiff_t>(visible[index].second));
                if (pictured[index]) {
                    DrawPicture(sr->sprite->picture, c, sr->color, sr->flipX, sr->flipY, &spans_);
                    // The list was passed as the visible area, not as a fill, and must be empty
                    // before the next shape adds its own spans.
                    spans_.clear();
                    continue;
                }
                // Counted even when no part of it is visible, so the count does not depend on what
                // happens to stand in front.
                CountPlaceholder(*sr->sprite);
                FillSpans(sr->sprite->placeholderColor * sr->color);
                if (!nameHidden[index]) DrawSpriteName(*sr->sprite, c, sr->color);
                continue;
            }
            if (sr->material.HasFloat(Material::kArc)) {
                DrawSpriteArc(sr->sprite, c, sr->color, sr->material.GetFloat(Material::kArc), sr->flipX, sr->flipY);
                continue;
            }
            if (sr->maskInteraction == SpriteMaskInteraction::None) {
                DrawSprite(sr->sprite, c, sr->color, sr->flipX, sr->flipY, true);
                continue;
            }
            if (!masksMade) {
                masksMade = true;
                for (const SpriteMask* mask : SpriteMask::activeMasks()) {
                    if (!mask->sprite || !mask->isActiveAndEnabled()) continue;
                    Vector3 w[4];
                    mask->WorldCorners(w);
                    Vector2 m[4] = {ToTarget(w[0]), ToTarget(w[1]), ToTarget(w[2]), ToTarget(w[3])};
                    masks.emplace_back(mask, Around(m, 4));
                }
            }
            if (sr->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
                // Once inside each mask's rectangle.
                for (const auto& [mask, rect] : masks) {
                    if (!mask->Affects(*sr)) continue;
                    SDL_Rect inside = Intersect(clip, rect);
                    // An empty clip has to be skipped, because SDL would take it as no clipping
                    // and draw the sprite everywhere.
                    if (inside.w <= 0 || inside.h <= 0) continue;
                    SetClip(&inside);
                    DrawSprite(sr->sprite, c, sr->color, sr->flipX, sr->flipY, true);
                }
                // Back to the camera's clip, which the items after this one are drawn with.
                SetClip(&clip);
            } else {
                SDL_Rect box = Around(c, 4);
                bool hidden = false;
                // Dropped when a single mask that affects the sprite covers its whole box. Masks
                // count as the upright rectangles around their corners.
                for (const auto& [mask, rect] : masks) {
                    SDL_Rect covered = Intersect(box, rect);
                    hidden = hidden || (mask->Affects(*sr) && covered.w == box.w && covered.h == box.h);
                }
                if (!hidden) DrawSprite(sr->sprite, c, sr->color, sr->flipX, sr->flipY, true);
            }
        } else if (auto* region = dynamic_cast<RegionRenderer*>(item.renderer)) {
            if (SDL_Texture* texture = RegionTexture(*region)) {
                RegionRenderer::Quad q = region->WorldQuad();
                Vector2 c[4] = {ToTarget(q.origin), ToTarget(q.origin + q.axisY),
                                ToTarget(q.origin + q.axisX + q.axisY), ToTarget(q.origin + q.axisX)};
                FillTexturedQuad(texture, c, region->color, false, false);
            }
        } else if (auto* lr = dynamic_cast<LineRenderer*>(item.renderer)) {
            std::vector<Vector3> points = lr->WorldPositions();
            // Closes the outline by repeating the first point, so four points give four bands and
            // not three.
            if (lr->loop && points.size() > 2) points.push_back(points.front());
            size_t n = points.size();
            for (size_t i = 0; i + 1 < n; ++i) {
                // The position along the line goes by point number, not by length: with 5 points,
                // the second band runs from 0.25 to 0.5. A single point never enters the loop, so
                // n - 1 is not zero here.
                float t0 = static_cast<float>(i) / static_cast<float>(n - 1);
                float t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
                // At least a pixel, so thin lines do not vanish.
                float w0 = std::max(1.0f, lr->WidthAt(t0) * pxPerUnit);
                float w1 = std::max(1.0f, lr->WidthAt(t1) * pxPerUnit);
                Vector2 a = ToTarget(points[i]), b = ToTarget(points[i + 1]);
                FillBand(a, b, w0, w1, lr->ColorAt(t0), lr->ColorAt(t1));
                // Round joints, so bends have no notches.
                if (i + 2 < n && w1 >= 3) FillEllipse(b, {w1 / 2, 0}, {0, w1 / 2}, lr->ColorAt(t1));
            }
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(item.renderer)) {
            for (const Particle& p : ps->particles()) {
                Vector2 at = ToTarget(p.position);
                // At least one pixel to each side, so distant or shrinking particles stay visible
                // as 2 by 2 squares.
                float half = std::max(1.0f, p.size * pxPerUnit / 2);
                Vector2 c[4] = {{at.x - half, at.y + half},
                                {at.x - half, at.y - half},
                                {at.x + half, at.y - half},
                                {at.x + half, at.y + half}};
                FillQuad(c, p.color);
            }
        } else if (auto* sa = dynamic_cast<SkeletonAnimation*>(item.renderer)) {
            if (sa->skeleton() && sa->transform())
                DrawSkeleton(*sa, WorldFrame(*sa->transform()), sa->skeleton()->color);
        } else if (auto* wt = dynamic_cast<WorldText*>(item.renderer)) {
            DrawWorldText(*wt, pxPerUnit);
        }
    }
}

// Draws each camera's items and manages the backdrop of the first one. In the simplest case frame
// 1 records how the leading pictures look, frame 2 finds them unchanged and saves the window right
// after drawing them, and frame 3 restores the saved pixels and draws only the rest.
void SdlRenderer::DrawWorld(const std::vector<Camera*>& cameras) {
    // Remembered before the flag is cleared, so a frame that cannot use the backdrop leaves it
    // invalid and the next one does not trust outdated pixels.
    const bool held = backdropValid_;
    backdropValid_ = false;  // until this frame keeps it
    bool first = true;
    for (Camera* camera : cameras) {
        const bool firstCamera = first;
        first = false;
        camera_ = camera;
        SDL_Rect clip = CameraClip(*camera);
        // SDL reads an empty clip rectangle as no clipping at all.
        if (clip.w <= 0 || clip.h <= 0) continue;
        SetClip(&clip);
        std::vector<RenderItem> items = RenderQueue::Build(*camera);
        size_t kept = 0;
        const Uint32 format = windowPixels_ ? windowPixels_->format->format : 0;
        // The backdrop is copied as raw 32-bit pixels for the whole frame, hence the demands on
        // the format and the clip. A solid background matters too, as it leaves nothing from the
        // previous frame showing through.
        if (firstCamera && backdropCache_ && camera->clearFlags == CameraClearFlags::SolidColor &&
            (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && clipX0_ == 0 &&
            clipY0_ == 0 && clipX1_ == width_ && clipY1_ == height_) {
            // The surface's address and pitch are part of the look, so a different window surface
            // forces a new backdrop.
            const FrameLook look{camera, clip, camera->backgroundColor, windowPixels_->pixels, windowPixels_->pitch,
                                 format};
            std::vector<ItemLook> looks;
            LeadingLooks(items, looks);
            // Drawing still queued in SDL has to reach the window before its pixels are copied in
            // either direction.
            SDL_RenderFlush(renderer_);
            auto* base = static_cast<Uint8*>(windowPixels_->pixels);
            const size_t rowBytes = static_cast<size_t>(width_) * 4;
            // Just the items in the backdrop must match. More matching pictures after them are
            // allowed and are drawn on top as usual.
            if (held && look == backdropFrame_ && looks.size() >= backdropLooks_.size() &&
                std::equal(backdropLooks_.begin(), backdropLooks_.end(), looks.begin())) {
                // Back to the backdrop where the last frame drew over it.
                const int across = TilesAcross();
                // The window still holds the last frame, so tiles that nothing was drawn over are
                // right already. Neighbouring dirty tiles of a row are copied as one run.
                for (int ty = 0; ty < TilesDown(); ++ty)
                    for (int tx = 0; tx < across;) {
                        if (!lastDirtyTiles_[static_cast<size_t>(ty * across + tx)]) {
                            ++tx;
                            continue;
                        }
                        int end = tx + 1;
                        while (end < across && lastDirtyTiles_[static_cast<size_t>(ty * across + end)]) ++end;
                        // The last tile may reach beyond the frame, so its width and rows are cut
                        // there.
                        const int x0 = tx * kTile, x1 = std::min(width_, end * kTile);
                        for (int y = ty * kTile; y < std::min(height_, (ty + 1) * kTile); ++y)
                            std::memcpy(base + static_cast<ptrdiff_t>(y) * windowPixels_->pitch + x0 * 4,
                                        backdrop_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                            static_cast<size_t>(x0),
                                        static_cast<size_t>(x1 - x0) * 4);
                        tx = end;
                    }
                kept = backdropLooks_.size();
                backdropValid_ = true;
                backdropReused_ = true;
            } else {
                // The leading items that look as they did in the last frame are likely to stay so.
                size_t still = 0;
                // Counts from the bottom item up to the first difference. If the seventh of ten
                // pictures moves, the six below it become the new backdrop in this same frame.
                if (look == lastFrame_)
                    while (still < looks.size() && still < lastLooks_.size() && looks[still] == lastLooks_[still])
                        ++still;
                if (still > 0) {
                    DrawItems(items, 0, still, true);
                    SDL_RenderFlush(renderer_);
                    // Stored without padding, exactly one frame width per row, which is why the
                    // window is copied row by row with its own pitch.
                    backdrop_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
                    for (int y = 0; y < height_; ++y)
                        std::memcpy(backdrop_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_),
                                    base + static_cast<ptrdiff_t>(y) * windowPixels_->pitch, rowBytes);
                    backdropLooks_.assign(looks.begin(), looks.begin() + static_cast<std::ptrdiff_t>(still));
                    backdropFrame_ = look;
                    backdropValid_ = true;
                    ++backdropsComposed_;
                    kept = still;
                }
            }
            lastLooks_ = std::move(looks);
            lastFrame_ = look;
            // Tracking starts after the backdrop is in place, so only what covers it is marked. On
            // a frame that just composed it, Present still shows the whole window.
            if (backdropValid_) {
                dirtyTiles_.assign(static_cast<size_t>(TilesAcross() * TilesDown()), 0);
                tracking_ = true;
            }
        } else if (firstCamera) {
            // Looks from before such a frame must not be compared with later ones, so the record
            // starts over.
            lastLooks_.clear();
            lastFrame_ = FrameLook{};
        }
        // Items in the backdrop are skipped, and the background is painted only when there is no
        // backdrop, as it would erase it.
        DrawItems(items, kept, items.size(), kept == 0);
        SetClip(&clip);
    }
    camera_ = nullptr;
}

// Exact comparison on purpose: the smallest move or tint change alters pixels and has to break the
// match. The id is compared along with the address, because a new renderer may take the address of
// a deleted one.
bool SdlRenderer::ItemLook::operator==(const ItemLook& o) const {
    if (renderer != o.renderer || id != o.id || picture != o.picture || flipX != o.flipX || flipY != o.flipY ||
        color.r != o.color.r || color.g != o.color.g || color.b != o.color.b || color.a != o.color.a)
        return false;
    for (int i = 0; i < 4; ++i)
        if (corners[i].x != o.corners[i].x || corners[i].y != o.corners[i].y) return false;
    return true;
}

// Covers what the pixels under the items depend on: the camera, its clip and background, and the
// surface's address, row pitch and format.
bool SdlRenderer::FrameLook::operator==(const FrameLook& o) const {
    return camera == o.camera && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
           clip.h == o.clip.h && background.r == o.background.r && background.g == o.background.g &&
           background.b == o.background.b && background.a == o.background.a && pixels == o.pixels &&
           pitch == o.pitch && format == o.format;
}

// Collects the looks of the bottom items and stops at the first one that does not qualify, since a
// backdrop can only hold what lies below everything else. Picture, picture, text, picture gives
// two looks.
void SdlRenderer::LeadingLooks(const std::vector<RenderItem>& items, std::vector<ItemLook>& looks) const {
    looks.clear();
    for (const RenderItem& item : items) {
        auto* sr = dynamic_cast<SpriteRenderer*>(item.renderer);
        // Only pictures: they count no placeholder, and their pixels depend on nothing else.
        if (!sr || !sr->sprite || sr->sprite->hasPixels() || sr->maskInteraction != SpriteMaskInteraction::None ||
            sr->material.HasFloat(Material::kArc) || !Sprites::PictureOf(*sr->sprite) || !sr->sprite->picture)
            break;
        ItemLook look;
        look.renderer = sr;
        look.id = sr->GetInstanceID();
        look.picture = sr->sprite->picture;
        SpriteCorners(*sr, look.corners);
        look.color = sr->color;
        look.flipX = sr->flipX;
        look.flipY = sr->flipY;
        looks.push_back(std::move(look));
    }
}

// Marks the tiles under a rectangle, cut to the clip, as drawn over. Drawing that bypasses it
// would stay on screen in the next frame, because neither the restore in DrawWorld nor a partial
// Present would know of it.
void SdlRenderer::Touch(const SDL_Rect& rect) {
    if (!tracking_) return;
    const int x0 = std::max(rect.x, clipX0_), y0 = std::max(rect.y, clipY0_);
    const int x1 = std::min(rect.x + rect.w, clipX1_), y1 = std::min(rect.y + rect.h, clipY1_);
    if (x1 <= x0 || y1 <= y0) return;
    const int across = TilesAcross();
    // Goes by the last pixel inside, x1 - 1, so a rectangle that ends exactly on a tile border
    // does not mark the next tile.
    for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
        std::fill_n(dirtyTiles_.begin() + ty * across + x0 / kTile, (x1 - 1) / kTile - x0 / kTile + 1, uint8_t{1});
}

void SdlRenderer::TouchVertices(const SDL_Vertex* v, int count) {
    if (!tracking_ || count <= 0) return;
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxY = std::max(maxY, v[i].position.y);
    }
    // Bounds that are not finite cannot become a rectangle, so everything within the clip counts
    // as touched.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) {
        Touch(SDL_Rect{0, 0, width_, height_});
        return;
    }
    // A pixel more each way: SDL's rasteriser rounds on its own.
    const float lo = -1e6f, hi = 1e6f;
    // Clamping to a million keeps the conversion to int defined for points far outside the frame,
    // and Touch cuts the rest.
    const int x0 = static_cast<int>(std::floor(std::clamp(minX, lo, hi))) - 1;
    const int y0 = static_cast<int>(std::floor(std::clamp(minY, lo, hi))) - 1;
    const int x1 = static_cast<int>(std::ceil(std::clamp(maxX, lo, hi))) + 1;
    const int y1 = static_cast<int>(std::ceil(std::clamp(maxY, lo, hi))) + 1;
    Touch(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
}

void SdlRenderer::TouchSpans(const std::vector<SDL_FRect>& spans) {
    if (!tracking_) return;
    for (const SDL_FRect& r : spans)
        Touch(SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(std::ceil(r.w)),
                       static_cast<int>(std::ceil(r.h))});
}

// Either switch drops the current backdrop, so the next frame starts from a fully drawn picture.
void SdlRenderer::SetBackdropCache(bool on) {
    backdropCache_ = on;
    backdropValid_ = false;
}

// Renews the last use of the pictures in the backdrop and of their fitted versions. Without it
// they would look unused after 120 frames of reuse and would have to be made again as soon as the
// backdrop changes.
void SdlRenderer::KeepBackdropPictures() {
    if (!backdropValid_) return;
    for (const ItemLook& look : backdropLooks_) {
        auto it = pictures_.find(look.picture.get());
        if (it == pictures_.end()) continue;
        it->second.lastUsedFrame = frame_;
        for (FittedPicture& f : it->second.fitted) f.lastUsedFrame = frame_;
    }
}

// Walks the UI list in its order, so later items lie on top. UI coordinates run up from the bottom
// left, so each y is subtracted from the frame height before drawing.
void SdlRenderer::DrawUi() {
    const float h = static_cast<float>(height_);
    for (const UiDrawItem& item : UiDrawList::Build()) {
        if (item.clipped) {
            SDL_Rect clip{static_cast<int>(std::floor(item.clipRect.x)),
                          static_cast<int>(std::floor(h - item.clipRect.yMax())),
                          static_cast<int>(std::ceil(item.clipRect.width)),
                          static_cast<int>(std::ceil(item.clipRect.height))};
            SetClip(&clip);
        } else {
            SetClip(nullptr);
        }
        if (item.skeleton) {
            Vector2 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = {item.corners[static_cast<size_t>(i)].x, h - item.corners[static_cast<size_t>(i)].y};
            DrawUiSkeleton(*item.skeleton, c, item.color);
        } else if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            RectTransform* rt = text->rectTransform();
            if (!rt) continue;
            Rect local = rt->rect();
            if (local.width <= 0 || local.height <= 0) continue;
            // The layout works in the text's own units, and these factors carry it to screen
            // pixels, separately for each direction.
            float sx = item.screenRect.width / local.width;
            float sy = item.screenRect.height / local.height;
            // The graphic's tint and canvas groups, as a factor over its own colour.
            auto factor = [](float drawn, float own) { return own > 0 ? drawn / own : 1.0f; };
            // Runs may have colours of their own, so they need the tint alone. Dividing gives it
            // back: drawn 0.4 over own 0.8 is 0.5. An own value of zero has nothing to divide by
            // and counts as untinted.
            Color tint{factor(item.color.r, text->color.r), factor(item.color.g, text->color.g),
                       factor(item.color.b, text->color.b), factor(item.color.a, text->color.a)};
            TextLayout layout = text->Layout();
            for (const TextRun& run : layout.runs) {
                if (run.text.empty() || run.line < 0 || run.line >= static_cast<int>(layout.lines.size()))
                    continue;
                const TextLayout::Line& line = layout.lines[static_cast<size_t>(run.line)];
                float x = item.screenRect.x + (run.x - local.x) * sx;
                // A line's y is its lower edge with y up, so adding the height gives the upper
                // edge, which is then turned into a target row.
                float top = h - (item.screenRect.y + (line.y + line.height - local.y) * sy);
                int size = static_cast<int>(std::lround(run.fontSize * sy));
                float lineHeight = line.height * sy;
                // Centre the font's own height in the line box the layout measured.
                float glyphHeight =
                    static_cast<float>(std::clamp(size, kMinFontPixels, kMaxFontPixels)) * 1.17f;
                // A size of 20 takes about 23.4 pixels, so in a line of 30 it starts 3.3 pixels
                // below the top.
                float y = top + (lineHeight - glyphHeight) / 2;
                Color color = run.color * tint;
                if (text->outline) {
                    Color oc = text->outlineColor;
                    // The outline fades along with the text, or it would remain when the text is
                    // gone. It is drawn first and so lies behind.
                    oc.a *= color.a;
                    DrawText(run.text, size, run.bold, run.italic, x + text->outlineDistance.x * sx,
                             y - text->outlineDistance.y * sy, oc);
                }
                DrawText(run.text, size, run.bold, run.italic, x, y, color);
            }
        } else {
            Vector2 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = {item.corners[static_cast<size_t>(i)].x, h - item.corners[static_cast<size_t>(i)].y};
            auto* image = dynamic_cast<Image*>(item.graphic);
            const Material& material = item.graphic->material;
            SDL_Rect beforeFill;
            bool narrowed = false;
            // Can narrow the clip for a partly filled image. It then hands back the earlier clip,
            // which is restored after the item, and a false result means that there is nothing to
            // draw.
            if (!ClipToFill(image, c, beforeFill, narrowed)) continue;
            if (material.HasFloat(Material::kArc) && image && image->sprite)
                DrawSpriteArc(image->sprite, c, item.color, material.GetFloat(Material::kArc), false, false);
            else if (material.HasFloat(Material::kArc))
                DrawArc(c, item.color, material.GetFloat(Material::kArc));
            else if (image && image->sprite)
                DrawSprite(image->sprite, c, item.color, false, false, false);
            else
                FillQuad(c, item.color);
            // Drawn last, over whatever look was chosen, and it fades with the item's alpha.
            if (material.HasFloat(Material::kShineLocation))
                DrawShine(c, material.GetFloat(Material::kShineLocation),
                          material.GetFloat(Material::kShineWidth, 0.25f), item.color.a);
            if (narrowed) SetClip(&beforeFill);
        }
    }
}

// Draws the controls in list order on top of everything else. Their rectangles already run down
// from the top left, so no y is turned around here.
void SdlRenderer::DrawGui() {
    for (const GuiControl& control : GUI::controls()) {
        const Rect& r = control.rect;
        if (control.type != GuiControlType::Label) {
            Color bg = control.type == GuiControlType::Button ? Color{0.35f, 0.35f, 0.38f, 0.9f}
                                                              : Color{0.1f, 0.1f, 0.12f, 0.75f};
            bg = bg * control.backgroundColor * control.color;
            // Bottom left first, in the corner order that the sprites use.
            Vector2 c[4] = {{r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}};
            FillQuad(c, bg);
        }
        if (control.text.empty()) continue;
        const GUIStyle& style = control.style;
        int size = style.fontSize > 0 ? style.fontSize : 14;
        bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
        bool italic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
        // The text is drawn in one style and colour, so tags have to go before it is measured and
        // drawn.
        std::string shown = StripRichTextTags(control.text);
        // Measure with the real font so the alignment is the one on screen.
        float textW = 0, textH = 0;
        size_t start = 0;
        while (start <= shown.size()) {
            size_t end = shown.find('\n', start);
            std::string line =
                shown.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (const CachedText* t = Text(line, size, bold, italic))
                textW = std::max(textW, static_cast<float>(t->width));
            // Empty lines add their height as well, just as DrawText moves down for them, so the
            // measured block matches the drawn one.
            textH += static_cast<float>(size) * Text::kLineHeight;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        int a = static_cast<int>(style.alignment);
        // Alignments are numbered row by row, three to a row: 5 gives column 2 and row 1, which is
        // the right side at middle height.
        int col = a % 3, row = a / 3;
        const float pad = control.type == GuiControlType::Label ? 0.0f : 4.0f;
        // With x = 100, a width of 200 and a text 80 wide, the centre column starts at 160. In a
        // padded control the right column starts at 300 - 4 - 80 = 216.
        float x = col == 0 ? r.x + pad : col == 1 ? r.x + (r.width - textW) / 2 : r.xMax() - pad - textW;
        float y = row == 0 ? r.y + pad : row == 1 ? r.y + (r.height - textH) / 2 : r.yMax() - pad - textH;
        SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(std::ceil(r.width)),
                      static_cast<int>(std::ceil(r.height))};
        // Cuts text that is too long at the control's edge, and the clip is lifted again before
        // the next control.
        SetClip(&clip);
        DrawText(shown, size, bold, italic, x, y, style.textColor * control.contentColor * control.color);
        SetClip(nullptr);
    }
}

// Frees what has not been drawn for a while. The second argument of drop gives a cache its own
// reason to let an entry go earlier.
void SdlRenderer::DropUnusedTexts() {
    auto drop = [this](auto& cache, auto&& gone) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (frame_ - it->second.lastUsedFrame > kTextKeepFrames || gone(it->second)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(texts_, [](const CachedText&) { return false; });
    drop(glyphs_, [](const CachedGlyph&) { return false; });
    // An image whose sprite no longer exists cannot be asked for again, so it goes without
    // waiting.
    drop(images_, [](const CachedImage& image) { return image.owner.expired(); });
    drop(regions_, [](const CachedRegion&) { return false; });
    for (auto it = arcPictures_.begin(); it != arcPictures_.end();)
        it = frame_ - it->second.lastUsedFrame > kTextKeepFrames ? arcPictures_.erase(it) : std::next(it);
    // Handled apart because a picture may hold several textures, which have to be destroyed
    // together.
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextKeepFrames || it->second.owner.expired()) {
            DestroyPictureTextures(it->second);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Reads from wherever the last DrawFrame drew, before any scaling by Present. The rows are packed
// tightly, so pixel (x, y) starts at byte (y * width + x) * 4.
bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!renderer_ || !target_) return false;
    SDL_SetRenderTarget(renderer_, direct_ ? nullptr : target_);
    rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // RGBA32 names the byte order (R, G, B, A in memory), whatever the machine's endianness.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) == 0;
    if (!ok) Log::Error(std::string("Window: cannot read the frame back: ") + SDL_GetError());
    return ok;
}

// Brings the last frame to the window. A frame drawn directly just has to be shown, in part or as
// a whole. Otherwise the frame texture is scaled into the letterbox for the given window size.
void SdlRenderer::Present(int windowWidth, int windowHeight) {
    if (!renderer_ || !target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (direct_) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (!unshownWhole_ && window) {
            // Only what changed since the last frame shown (the window keeps the rest).
            SDL_RenderFlush(renderer_);
            // Updating the window surface does not run SDL's queued commands, so the flush above
            // has to come before the update.
            std::vector<SDL_Rect> rects;
            const int across = TilesAcross();
            for (int ty = 0; ty < TilesDown(); ++ty)
                for (int tx = 0; tx < across;) {
                    if (!unshownTiles_[static_cast<size_t>(ty * across + tx)]) {
                        ++tx;
                        continue;
                    }
                    int end = tx + 1;
                    while (end < across && unshownTiles_[static_cast<size_t>(ty * across + end)]) ++end;
                    const int x = tx * kTile, w = std::min(width_, end * kTile) - x;
                    const int y = ty * kTile, h = std::min(height_, y + kTile) - y;
                    // The same run in the row above grows down.
                    auto above = std::find_if(rects.begin(), rects.end(), [&](const SDL_Rect& r) {
                        return r.x == x && r.w == w && r.y + r.h == y;
                    });
                    // Runs stacked in equal columns merge, so an area of three tile rows with the
                    // same left and right edge is sent as one rectangle.
                    if (above != rects.end())
                        above->h += h;
                    else
                        rects.push_back(SDL_Rect{x, y, w, h});
                    tx = end;
                }
            // With nothing changed there is no call at all, and the window keeps its picture.
            if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
            std::fill(unshownTiles_.begin(), unshownTiles_.end(), uint8_t{0});
            return;
        }
        unshownWhole_ = false;
        std::fill(unshownTiles_.begin(), unshownTiles_.end(), uint8_t{0});
        SDL_RenderPresent(renderer_);
        return;
    }
    // A clip left from earlier drawing would cut the copied frame.
    SDL_RenderSetClipRect(renderer_, nullptr);
    Letterbox box = ComputeLetterbox(windowWidth, windowHeight, width_, height_);
    // Black bars only where the frame leaves some.
    if (box.x > 0 || box.y > 0 || box.width < static_cast<float>(windowWidth) ||
        box.height < static_cast<float>(windowHeight)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // The frame texture does not blend, so it replaces whatever the window held in this rectangle.
    // That is why the clear is needed just for the bars around it.
    SDL_FRect dst{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
