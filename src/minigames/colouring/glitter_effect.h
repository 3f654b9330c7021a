#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "minigames/colouring/coloring_mode.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace game {

class ColoringPart;

// One sparkle template of the glitter palette: its sprite, the smallest and largest scale and an
// extra weight in the random pick.
struct GlitterPrefab {
    std::string prefab;
    engine::Vector2 startSize{0.2f, 0.5f};
    int SpawnIncrease = 0;
};

// A glitter stamp or background tile made of several sprites, each coloured around one colour.
class GlitterFiller : public engine::Component {
public:
    engine::Color color{0, 0, 1, 1};
    float colorShadeOffset = 0.2f;
    std::vector<engine::Handle<engine::SpriteRenderer>> renderers;

    void Awake() override;
    void InitializeValues(engine::Color color);
};

// The glitter palette: stamps of sparkly discs with bursts of sparkles along the stroke, a rainbow
// swatch that walks the hue, and a bucket that lays tiles over the region plus sparkles by its
// pixel count. The scene values are checked when it starts: a zero spawn area, filler size or
// stepReduce, or an overlap of 100 % or more, logs an error and switches that feature off.
class GlitterEffect : public ColoringMode {
public:
    static engine::Handle<GlitterEffect> instance;

    std::vector<GlitterPrefab> prefabs;
    engine::Vector2 startRotation{0, 360};
    float spawnAreaSize = 0.2f;
    float glitterSizeMult = 0.8f;
    float spawnDelay = 0.1f;
    int reguralSpawnAmount = 1;
    float rainbowStep = 0.0015f;
    float bucketSpawnPerPixel = 0.0005f;
    std::string fillerPrefab = "Coloring/GlitterTile";
    float fillerSize = 1;
    float overlapPercent = 10;
    PaletteColor rainbowColor{engine::Color(1, 0, 1, 1), "Coloring/RainbowButton"};
    int stepReduce = 5;
    engine::Handle<engine::GameObject> fillersContainer;
    std::vector<engine::Handle<GlitterFiller>> glitterFillers;
    engine::Vector3 firstDrawPos;
    std::vector<int> prefabSpawnChances;
    bool isRainbow = false;
    float rainbowCurrentH = 0;
    bool isInitialized = false;
    int sparklesSpawned = 0;  // over the component's life (read by tests)

    Kind kind() const override { return Kind::Glitter; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDrawStart(engine::Color color) override;
    bool DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                   bool wasDrawing) override;
    bool DrawBucket() override;
    std::vector<PaletteColor> GetColorList() override;
    void InitializeGlitterBackground();
    void SpawnGlitterAtPoint(engine::Vector3 point, float widthMult, float heightMult);

private:
    bool CheckValues();
    engine::GameObject* SpawnFiller(const std::string& sprite, engine::Vector3 at, engine::Vector3 scale,
                                    float angle, engine::Color color);
    void SpawnSparkle(engine::Vector3 at, float scale, float angle);
    int PickTemplate();
    engine::Routine Trail(engine::Vector3 point);
    engine::Routine HideTilesAtEndOfFrame();
    bool checked_ = false, sparklesOk_ = true, tilesOk_ = true;
};

}  // namespace game
