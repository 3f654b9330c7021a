#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Draws one frame of the game into a logical-size target texture with an SDL renderer, after
// the frame loop has stepped: the world through the screen cameras (sprites as placeholder
// rectangles with their names, lines, particles as dots), then the canvases (UiDrawList), then
// the immediate-mode controls of the frame (GUI::controls()). Present() shows the target
// letterboxed in the window. Text textures are cached and dropped when unused for a while.
// Main thread only; needs SDL video and TTF initialised.
class SdlRenderer {
public:
    SdlRenderer() = default;
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // False (with a reason) when the target texture cannot be made. A missing font only logs
    // a warning: the frame is then drawn without texts.
    bool Open(SDL_Renderer* renderer, int logicalWidth, int logicalHeight, const std::string& fontPath,
              std::string& error);
    void Close();

    void DrawFrame();
    // The last drawn frame as RGBA, top row first (for Png::WriteFile).
    bool ReadPixels(std::vector<uint8_t>& rgba);
    // Copies the frame into the window, scaled to fit with black bars.
    void Present(int windowWidth, int windowHeight);

    int cachedTextCount() const { return static_cast<int>(texts_.size()); }

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        long lastUsedFrame = 0;
    };
    TTF_Font* Font(int pixelSize, bool bold, bool italic);
    const CachedText* Text(const std::string& text, int pixelSize, bool bold, bool italic);
    // Draws a text with its top-left corner at (x, y) in target pixels (y down).
    void DrawText(const std::string& text, int pixelSize, bool bold, bool italic, float x, float y,
                  Color color);
    void FillQuad(const Vector2 (&corners)[4], Color color);  // target pixels, y down
    void DrawWorld();
    void DrawUi();
    void DrawGui();
    void DropUnusedTexts();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::string fontPath_;
    bool fontMissing_ = false;
    long frame_ = 0;
    std::map<int, TTF_Font*> fonts_;  // by size * 4 + style bits
    std::map<std::string, CachedText> texts_;
};

// Drops rich-text tags (<b>, <color=...>, <size=...> ...) the way Text does, for texts drawn
// without a layout.
std::string StripRichTextTags(const std::string& text);

}  // namespace engine
