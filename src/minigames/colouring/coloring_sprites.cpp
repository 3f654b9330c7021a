/*
 * Computes the stamp images pixel by pixel and registers each under a fixed path. Ensure pairs
 * every path with a shade function, and Make asks that function for the colour at each pixel's
 * centre. A path that is already registered is skipped, so calling Ensure again paints nothing
 * anew.
 */
#include "minigames/colouring/coloring_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/sprite.h"

namespace game {
namespace {

using Shade = std::function<engine::Color(float u, float v)>;  // u, v in [-1, 1] across the sprite

void Make(const std::string& path, int w, int h, engine::Vector2 pivot, const Shade& shade) {
    if (engine::Sprites::Contains(path)) return;
    // The sprite's name is the path after its first slash. Without a slash, find gives npos, which
    // plus 1 wraps to 0 and keeps the whole path.
    auto s = engine::Sprite::CreateSolid(path.substr(path.find('/') + 1), w, h, engine::Color::White(), 100,
                                         pivot);
    s->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampled at the pixel's centre, so the image is symmetric: at a width of 128, u runs
            // from about -0.996 to 0.996.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2 - 1;
            s->pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                engine::Color32(shade(u, v));
        }
    engine::Sprites::Add(path, std::move(s));
}

// The clamp lets shades overshoot: a steep slope is cut to solid inside and to clear outside.
engine::Color White(float a) { return {1, 1, 1, std::clamp(a, 0.0f, 1.0f)}; }

}  // namespace

void ColoringSprites::Ensure() {
    // Opaque inside, a rim of a few pixels fading out: strokes stay one colour where they overlap.
    Make("Coloring/BrushCircle", 128, 128, {0.5f, 0.5f}, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Alpha reaches 1 at r 0.9375, which leaves a rim of 4 pixels on the 64 pixel radius.
        return White((1 - r) * 16);
    });
    // Fades only along its long sides; the ends stay hard, as the discs cover them.
    Make("Coloring/BrushRect", 128, 128, {0, 0.5f},
         [](float, float v) { return White((1 - std::abs(v)) * 16); });
    Make("Coloring/Sparkle", 32, 32, {0.5f, 0.5f}, [](float u, float v) {
        // Two crossed arms, each a sixth of the half-width to either side and tapering towards its
        // tips.
        const float star = std::max(0.0f, 1 - std::abs(u) * 6) * (1 - std::abs(v)) +
                           std::max(0.0f, 1 - std::abs(v) * 6) * (1 - std::abs(u));
        return engine::Color{1, 1, 0.9f, std::clamp(star * 1.5f, 0.0f, 1.0f)};
    });
    Make("Coloring/SparkleDot", 16, 16, {0.5f, 0.5f},
         [](float u, float v) { return White(1 - std::sqrt(u * u + v * v)); });
    Make("Coloring/Glow", 64, 64, {0.5f, 0.5f}, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        return White((1 - r) * 0.6f);
    });
    Make("Coloring/GlitterTile", 64, 64, {0.5f, 0.5f}, [](float u, float v) {
        // A speckled square, opaque (tinted by its tile's colour): brighter and darker flecks.
        const float fleck = std::sin(u * 37 + v * 11) * std::cos(v * 29 - u * 7);
        return engine::Color{0.8f + 0.2f * fleck, 0.8f + 0.2f * fleck, 0.8f + 0.2f * fleck, 1};
    });
    Make("Coloring/HoloCircle", 64, 64, {0.5f, 0.5f}, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // Adding 2 keeps the sum positive, so the hue goes round once from corner to corner.
        engine::Color c = engine::Color::HSVToRGB(std::fmod((u + v + 2) * 0.25f, 1.0f), 0.35f, 1);
        c.a = std::clamp((1 - r) * 8, 0.0f, 1.0f);
        return c;
    });
    Make("Coloring/HoloRect", 64, 64, {0, 0.5f}, [](float u, float v) {
        engine::Color c = engine::Color::HSVToRGB(std::fmod((u + 1) * 0.5f, 1.0f), 0.35f, 1);
        c.a = std::clamp((1 - std::abs(v)) * 8, 0.0f, 1.0f);
        return c;
    });
}

}  // namespace game
