#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "minigames/clothes_race/zerizez_aziduzira_item.h"

namespace game {

// The race's data file: the garment kinds (a colour and an outline each, drawn into a sprite whose
// physics shape is the outline), the item set and counts of each level, and the play fields.
struct ClothesRaceData {
    struct Level {
        std::vector<ItemRecord> items;
        int targets = 0;
        int fillers = 0;
        float bonusTime = 0;
        int bonusCoins = 0;
        int bonusHints = 0;
    };
    std::vector<ItemRecord> kinds;
    std::vector<Level> levels;
    std::vector<std::vector<engine::Vector2>> fields;

    static constexpr const char* kPath = "clothes_race/items.json";
    static constexpr int kSpritePixels = 64;  // per side; one world unit

    // Entries that cannot be used (no outline, an unknown kind, a field of fewer than 3 points) are
    // left out with an error line; a file that is missing or no JSON gives nothing.
    static ClothesRaceData Load();
    static ClothesRaceData FromJson(const nlohmann::ordered_json& json);
    // A one-unit sprite of the garment (outline inside -0.5..0.5 on both axes) drawn from its picture.
    static std::shared_ptr<engine::Sprite> Rasterise(const std::string& name, const std::vector<engine::Vector2>& outline,
                                                     engine::Color color);
};

}  // namespace game
