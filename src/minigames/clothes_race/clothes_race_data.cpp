/*
 * Reads the race's JSON into garment kinds, levels and play fields. Load fetches the document and
 * hands it to FromJson, which builds the kinds first, because levels refer to them by name through
 * a map that lives only for that call. Small readers check the form of a value before it is taken
 * and turn a bad one into an empty result or a fallback, so one bad entry costs only itself. Each
 * accepted kind also gets its sprite here, with the outline as its physics shape.
 */
#include "minigames/clothes_race/clothes_race_data.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/storage/resources.h"

namespace game {
namespace {
using Json = nlohmann::ordered_json;

void Error(const std::string& what) { engine::Log::Error("Clothes race data: " + what); }

// Takes an array of exactly two numbers. It also serves as the reader of a low and high pair,
// where x is the low end.
std::optional<engine::Vector2> Point(const Json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    return engine::Vector2(j[0].get<float>(), j[1].get<float>());
}

// One bad point discards the whole outline, since leaving out a corner would change the shape.
// Fewer than 3 points also give an empty result, so callers need only test empty().
std::vector<engine::Vector2> Outline(const Json& j) {
    std::vector<engine::Vector2> out;
    if (!j.is_array()) return {};
    for (const Json& p : j) {
        auto v = Point(p);
        if (!v) return {};
        out.push_back(*v);
    }
    return out.size() >= 3 ? out : std::vector<engine::Vector2>{};
}

// T follows the fallback's type: 0 reads an int, 0.0f a float. The range is left to the caller.
template <class T>
T Number(const Json& j, const char* key, T fallback) {
    // The key is tested first because operator[] on a const Json must not be given an absent key.
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
    return j[key].get<T>();
}

}  // namespace

std::shared_ptr<engine::Sprite> ClothesRaceData::Rasterise(const std::string& name,
                                                           const std::vector<engine::Vector2>& outline,
                                                           engine::Color color) {
    // The shared sprite of the garment's path, without pixels of its own: the window draws its
    // picture (assets/art/ClothesRace/<name>), or a square of its colour where there is none.
    // Hits go by the outline, never by pixels.
    const int n = kSpritePixels;
    const std::string path = "ClothesRace/" + name;
    // 64 pixels a side at 64 pixels per unit give a sprite of 64 / 64 = 1 world unit.
    engine::Sprites::Register(path, n, n, static_cast<float>(n));
    std::shared_ptr<engine::Sprite> sprite = engine::Sprites::Get(path);
    sprite->placeholderColor = color;
    sprite->physicsShapes = {outline};
    return sprite;
}

ClothesRaceData ClothesRaceData::FromJson(const Json& json) {
    ClothesRaceData data;
    if (!json.is_object()) {
        Error("the file holds no object");
        return data;
    }
    std::map<std::string, ItemRecord> byName;
    if (json.contains("kinds") && json["kinds"].is_array()) {
        for (const Json& k : json["kinds"]) {
            // An entry that is no object gets an empty name and is refused below, so past that
            // check k is an object with a usable outline.
            const std::string name = k.is_object() && k.contains("name") && k["name"].is_string()
                                         ? k["name"].get<std::string>()
                                         : std::string();
            std::vector<engine::Vector2> outline = k.is_object() && k.contains("outline") ? Outline(k["outline"])
                                                                                         : std::vector<engine::Vector2>{};
            if (name.empty() || outline.empty()) {
                Error(fmt::format("a kind without a name or an outline of 3 points is left out ({})", name));
                continue;
            }
            // White stays unless the first three entries are all numbers. A fourth entry is
            // ignored and alpha is 1.
            engine::Color color = engine::Color::White();
            if (k.contains("color") && k["color"].is_array() && k["color"].size() >= 3) {
                const Json& c = k["color"];
                if (c[0].is_number() && c[1].is_number() && c[2].is_number())
                    color = engine::Color(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1);
            }
            auto record = std::make_shared<ZerizezAziduziraItemSO>();
            record->name = name;
            record->sprite = Rasterise(name, outline, color);
            if (k.contains("sizeRange")) {
                // Point checks the form, and the order is checked here: [0.8, 1.2] is taken, [1.2,
                // 0.8] is not. Equal ends pass, and an absent key gives no error line.
                if (auto r = Point(k["sizeRange"]); r && r->x <= r->y) record->sizeRange = *r;
                else Error(fmt::format("kind {}: sizeRange is not [low, high]; (1, 1) is used", name));
            }
            record->maxRotationAmount = Number(k, "maxRotation", 0.0f);
            // For a name used twice, levels get the later record, while both stay in data.kinds.
            byName[name] = record;
            data.kinds.push_back(record);
        }
    }
    if (json.contains("levels") && json["levels"].is_array()) {
        for (const Json& l : json["levels"]) {
            // A skipped entry moves the later levels up one index. A level whose items are all
            // unknown is still added and keeps its place.
            if (!l.is_object()) continue;
            Level level;
            if (l.contains("items") && l["items"].is_array())
                for (const Json& n : l["items"]) {
                    // An entry that is no string takes the same path as an unknown name. A name
                    // listed twice gives two entries.
                    auto it = n.is_string() ? byName.find(n.get<std::string>()) : byName.end();
                    if (it == byName.end()) {
                        Error("a level names an unknown kind; it is left out");
                        continue;
                    }
                    level.items.push_back(it->second);
                }
            // Negative values count as none: -3 becomes 0.
            level.targets = std::max(Number(l, "targets", 0), 0);
            level.fillers = std::max(Number(l, "fillers", 0), 0);
            level.bonusTime = std::max(Number(l, "bonusTime", 0.0f), 0.0f);
            level.bonusCoins = std::max(Number(l, "bonusCoins", 0), 0);
            level.bonusHints = std::max(Number(l, "bonusHints", 0), 0);
            data.levels.push_back(std::move(level));
        }
    }
    if (json.contains("fields") && json["fields"].is_array()) {
        for (const Json& f : json["fields"]) {
            // An empty outline means either too few points or one malformed point, and both drop
            // the field.
            std::vector<engine::Vector2> outline = Outline(f);
            if (outline.empty()) {
                Error("a play field of fewer than 3 points is left out");
                continue;
            }
            data.fields.push_back(std::move(outline));
        }
    }
    return data;
}

ClothesRaceData ClothesRaceData::Load() {
    std::optional<Json> json = engine::Resources::LoadJson(kPath);
    if (!json) {
        Error(fmt::format("{} could not be read; the race has no garments", kPath));
        return {};
    }
    return FromJson(*json);
}

}  // namespace game
