#pragma once

#include <string>

#include "engine/core/math.h"

namespace game {

// One colour entry of a palette; `customPrefab` names the sprite of a special button ("" for the
// palette's own button).
struct PaletteColor {
    engine::Color color;
    std::string customPrefab;
    PaletteColor() = default;
    explicit PaletteColor(engine::Color c) : color(c) {}
    PaletteColor(engine::Color c, std::string custom) : color(c), customPrefab(std::move(custom)) {}
};

}  // namespace game
