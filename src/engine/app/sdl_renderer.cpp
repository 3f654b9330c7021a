#include "engine/app/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include "engine/app/window_mapping.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {
constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 256;
constexpr long kTextKeepFrames = 120;  // a text unused this long loses its texture
constexpr int kNameFontPixels = 12;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
}  // namespace

std::string StripRichTextTags(const std::string& text) {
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

SdlRenderer::~SdlRenderer() { Close(); }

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
        renderer_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::Close() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    texts_.clear();
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    renderer_ = nullptr;
}

TTF_Font* SdlRenderer::Font(int pixelSize, bool bold, bool italic) {
    if (fontMissing_) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    int key = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Warning(fmt::format("Window: cannot open the font '{}' ({}); texts are not drawn", fontPath_,
                                 TTF_GetError()));
        fontMissing_ = true;
        return nullptr;
    }
    TTF_SetFontStyle(font, (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0));
    fonts_[key] = font;
    return font;
}

const SdlRenderer::CachedText* SdlRenderer::Text(const std::string& text, int pixelSize, bool bold,
                                                 bool italic) {
    if (text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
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
    it->second.lastUsedFrame = frame_;
    return it->second.texture ? &it->second : nullptr;
}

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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const CachedText* t = Text(line, pixelSize, bold, italic)) {
            SDL_Color c = ToSdl(color);
            SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t->texture, c.a);
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->width),
                          static_cast<float>(t->height)};
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
        }
        if (end == std::string::npos) break;
        start = end + 1;
        y += lineHeight;
    }
}

void SdlRenderer::FillQuad(const Vector2 (&corners)[4], Color color) {
    if (color.a <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{corners[i].x, corners[i].y}, c, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

void SdlRenderer::DrawFrame() {
    if (!renderer_ || !target_) return;
    ++frame_;
    SDL_SetRenderTarget(renderer_, target_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    DrawWorld();
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawUi();
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawGui();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 60 == 0) DropUnusedTexts();
}

void SdlRenderer::DrawWorld() {
    const float h = static_cast<float>(height_);
    for (Camera* camera : RenderQueue::ScreenCameras()) {
        Rect px = camera->pixelRect();
        SDL_Rect clip{static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(h - px.yMax())),
                      static_cast<int>(std::ceil(px.width)), static_cast<int>(std::ceil(px.height))};
        SDL_RenderSetClipRect(renderer_, &clip);
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            SDL_Color bg = ToSdl(camera->backgroundColor);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
            SDL_RenderFillRect(renderer_, &clip);
        }
        auto toTarget = [&](Vector3 world) {
            Vector3 s = camera->WorldToScreenPoint(world);
            return Vector2{s.x, h - s.y};
        };
        for (const RenderItem& item : RenderQueue::Build(*camera)) {
            if (auto* sr = dynamic_cast<SpriteRenderer*>(item.renderer)) {
                SpriteRenderer::Quad q = sr->WorldQuad();
                Vector2 c[4] = {toTarget(q.origin), toTarget(q.origin + q.axisY),
                                toTarget(q.origin + q.axisX + q.axisY), toTarget(q.origin + q.axisX)};
                FillQuad(c, sr->sprite->placeholderColor * sr->color);
                float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
                      maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
                float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                      maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
                // The name only where it fits a little: tiny sprites would be all label.
                if (maxX - minX >= 24 && maxY - minY >= 14 && !sr->sprite->name.empty()) {
                    if (const CachedText* t = Text(sr->sprite->name, kNameFontPixels, false, false)) {
                        float x = (minX + maxX - static_cast<float>(t->width)) / 2;
                        float y = (minY + maxY - static_cast<float>(t->height)) / 2;
                        DrawText(sr->sprite->name, kNameFontPixels, false, false, x, y,
                                 Color{0.1f, 0.1f, 0.1f, 0.85f * sr->color.a});
                    }
                }
            } else if (auto* lr = dynamic_cast<LineRenderer*>(item.renderer)) {
                std::vector<Vector3> points = lr->WorldPositions();
                if (lr->loop && points.size() > 2) points.push_back(points.front());
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    float t =
                        points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0;
                    SDL_Color col = ToSdl(lr->ColorAt(t));
                    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                    Vector2 a = toTarget(points[i]), b = toTarget(points[i + 1]);
                    SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
                }
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(item.renderer)) {
                float pxPerUnit =
                    camera->orthographicSize > 0 ? px.height / (2 * camera->orthographicSize) : 1;
                for (const Particle& p : ps->particles()) {
                    Vector2 at = toTarget(p.position);
                    float half = std::max(1.0f, p.size * pxPerUnit / 2);
                    Vector2 c[4] = {{at.x - half, at.y + half},
                                    {at.x - half, at.y - half},
                                    {at.x + half, at.y - half},
                                    {at.x + half, at.y + half}};
                    FillQuad(c, p.color);
                }
            }
        }
    }
}

void SdlRenderer::DrawUi() {
    const float h = static_cast<float>(height_);
    for (const UiDrawItem& item : UiDrawList::Build()) {
        if (item.clipped) {
            SDL_Rect clip{static_cast<int>(std::floor(item.clipRect.x)),
                          static_cast<int>(std::floor(h - item.clipRect.yMax())),
                          static_cast<int>(std::ceil(item.clipRect.width)),
                          static_cast<int>(std::ceil(item.clipRect.height))};
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            RectTransform* rt = text->rectTransform();
            if (!rt) continue;
            Rect local = rt->rect();
            if (local.width <= 0 || local.height <= 0) continue;
            float sx = item.screenRect.width / local.width;
            float sy = item.screenRect.height / local.height;
            // The graphic's tint and canvas groups, as a factor over its own colour.
            auto factor = [](float drawn, float own) { return own > 0 ? drawn / own : 1.0f; };
            Color tint{factor(item.color.r, text->color.r), factor(item.color.g, text->color.g),
                       factor(item.color.b, text->color.b), factor(item.color.a, text->color.a)};
            TextLayout layout = text->Layout();
            for (const TextRun& run : layout.runs) {
                if (run.text.empty() || run.line < 0 || run.line >= static_cast<int>(layout.lines.size()))
                    continue;
                const TextLayout::Line& line = layout.lines[static_cast<size_t>(run.line)];
                float x = item.screenRect.x + (run.x - local.x) * sx;
                float top = h - (item.screenRect.y + (line.y + line.height - local.y) * sy);
                int size = static_cast<int>(std::lround(run.fontSize * sy));
                float lineHeight = line.height * sy;
                // Centre the font's own height in the line box the layout measured.
                float glyphHeight =
                    static_cast<float>(std::clamp(size, kMinFontPixels, kMaxFontPixels)) * 1.17f;
                float y = top + (lineHeight - glyphHeight) / 2;
                Color color = run.color * tint;
                if (text->outline) {
                    Color oc = text->outlineColor;
                    oc.a *= color.a;
                    DrawText(run.text, size, run.bold, run.italic, x + text->outlineDistance.x * sx,
                             y - text->outlineDistance.y * sy, oc);
                }
                DrawText(run.text, size, run.bold, run.italic, x, y, color);
            }
        } else {
            Color color = item.color;
            if (auto* image = dynamic_cast<Image*>(item.graphic); image && image->sprite)
                color = image->sprite->placeholderColor * item.color;
            Vector2 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = {item.corners[static_cast<size_t>(i)].x, h - item.corners[static_cast<size_t>(i)].y};
            FillQuad(c, color);
        }
    }
}

void SdlRenderer::DrawGui() {
    for (const GuiControl& control : GUI::controls()) {
        const Rect& r = control.rect;
        if (control.type != GuiControlType::Label) {
            Color bg = control.type == GuiControlType::Button ? Color{0.35f, 0.35f, 0.38f, 0.9f}
                                                              : Color{0.1f, 0.1f, 0.12f, 0.75f};
            bg = bg * control.backgroundColor * control.color;
            Vector2 c[4] = {{r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}};
            FillQuad(c, bg);
        }
        if (control.text.empty()) continue;
        const GUIStyle& style = control.style;
        int size = style.fontSize > 0 ? style.fontSize : 14;
        bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
        bool italic = style.fontStyle == FontStyle::Italic || style.fontStyle == FontStyle::BoldAndItalic;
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
            textH += static_cast<float>(size) * Text::kLineHeight;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        int a = static_cast<int>(style.alignment);
        int col = a % 3, row = a / 3;
        const float pad = control.type == GuiControlType::Label ? 0.0f : 4.0f;
        float x = col == 0 ? r.x + pad : col == 1 ? r.x + (r.width - textW) / 2 : r.xMax() - pad - textW;
        float y = row == 0 ? r.y + pad : row == 1 ? r.y + (r.height - textH) / 2 : r.yMax() - pad - textH;
        SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(std::ceil(r.width)),
                      static_cast<int>(std::ceil(r.height))};
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawText(shown, size, bold, italic, x, y, style.textColor * control.contentColor * control.color);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderer::DropUnusedTexts() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::ReadPixels(std::vector<uint8_t>& rgba) {
    if (!renderer_ || !target_) return false;
    SDL_SetRenderTarget(renderer_, target_);
    rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // RGBA32 names the byte order (R, G, B, A in memory), whatever the machine's endianness.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) == 0;
    if (!ok) Log::Error(std::string("Window: cannot read the frame back: ") + SDL_GetError());
    return ok;
}

void SdlRenderer::Present(int windowWidth, int windowHeight) {
    if (!renderer_ || !target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Letterbox box = ComputeLetterbox(windowWidth, windowHeight, width_, height_);
    SDL_FRect dst{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

}  // namespace engine
