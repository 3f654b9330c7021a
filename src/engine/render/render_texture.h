#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Sprite;

// A CPU render target of 8-bit RGBA pixels, (0, 0) at the bottom-left. Cameras render into it
// (Camera::targetTexture) and game code clears it or draws sprite stamps straight into it.
// The owner keeps it alive; a camera or the active slot only points at it.
class RenderTexture {
public:
    RenderTexture(int width, int height);  // transparent black
    ~RenderTexture();                      // stops being the active texture
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }

    // Large textures are cleared in bands of rows on worker threads (in line in a repeatable run).
    void Clear(Color color);
    // Clears only the pixels whose centres lie in `area` (a camera's viewport).
    void Clear(Color color, const Rect& area);
    // Reads clamp to the edges; writes outside are ignored.
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 color);
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Grows with every write that may have changed a pixel (clears, pixel writes, sprite draws
    // that reach the texture), so a copy elsewhere (the window's) is refreshed only after one.
    uint64_t changeCount() const { return changeCount_; }
    // The pixel box [x0, x1) x [y0, y1) that writes may have touched since ResetChangedArea (empty
    // when x0 >= x1), for the one reader that refreshes a copy part by part (RegionRenderer).
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    const Area& changedArea() const { return changed_; }
    void ResetChangedArea() { changed_ = {}; }

    // Source-over blend of a straight-alpha colour onto one pixel.
    void BlendPixel(int x, int y, Color color);
    // Draws the sprite over the parallelogram at `origin` spanned by `axisX` (the sprite's width)
    // and `axisY` (its height), in this texture's pixels; each pixel whose centre falls inside
    // takes the sprite's nearest pixel (a placeholder: its solid colour) times `tint`, blended
    // source-over. Pixels outside `clip` (when given) are left alone.
    void DrawSprite(const Sprite& sprite, Vector2 origin, Vector2 axisX, Vector2 axisY, Color tint,
                    bool flipX = false, bool flipY = false, std::optional<Rect> clip = std::nullopt);
    // One stamp of a batch: DrawSprite's arguments.
    struct SpriteDraw {
        const Sprite* sprite = nullptr;
        Vector2 origin, axisX, axisY;
        Color tint = Color::White();
        bool flipX = false, flipY = false;
    };
    // Draws the stamps in order, each as DrawSprite does, clipped to `clip`. With bands > 1 the
    // rows are split into that many bands drawn side by side on worker threads (one band, in line,
    // in a repeatable run); every band draws every stamp cut to its rows, so the pixels, the change
    // count and the changed area are the same as from one DrawSprite after another.
    void DrawSprites(const std::vector<SpriteDraw>& draws, std::optional<Rect> clip, int bands);
    // How many bands are worth it for these stamps: 1 for little work or in a repeatable run.
    int BandsFor(const std::vector<SpriteDraw>& draws) const;
    // The same over an axis-aligned rectangle in pixels.
    void DrawSprite(const Sprite& sprite, const Rect& pixelRect, Color tint, bool flipX = false,
                    bool flipY = false);

    // The texture that Texture2D::ReadPixels(rect, x, y) reads; null for none.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    uint64_t changeCount_ = 0;
    Area changed_;
    void Touch(int x0, int y0, int x1, int y1);
    std::vector<Color32> pixels_;
};

}  // namespace engine
