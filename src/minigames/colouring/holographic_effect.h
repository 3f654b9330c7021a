#pragma once

#include <string>
#include <vector>

#include "minigames/colouring/coloring_mode.h"

namespace game {

// One holographic colour: the swatch colour, its stamp sprites, its button, and its spacing and
// size in a fill.
struct HolographicColor {
    engine::Color baseColor = engine::Color::White();
    std::string prefabCircle = "Coloring/HoloCircle", prefabRect = "Coloring/HoloRect", palettePrefab;
    float maxDistanceDelta = 0.2f;
    float effectSize = 4;
    float rectScale = 1;
};

// The holographic palette: strokes of rainbow-gradient discs set close together, and a bucket that
// covers the region with rows of them along a sine wave. Scene values that would loop for ever or
// divide by zero (a zero spacing, brushDistanceDelta, fillSizeMultipler, a zero row count) are
// checked when it starts or when the fill runs: an error line and that part is skipped.
class HolographicEffect : public ColoringMode {
public:
    static engine::Handle<HolographicEffect> instance;

    float maxDistanceDelta = 0.2f;
    engine::Vector2 frequencyRange{0.01f, 0.6f};
    engine::Vector2 magnitudeRange{1, 5};
    engine::Vector2 rotationRange{0, 360};
    float scaleDownPercent = 80;
    float spawnHorizontalOffset = 1.5f;
    float spawnVerticalOffset = 2.5f;
    float defaultEffectSize = 4;
    float brushDistanceDelta = 0.06f;
    float maxBrushLength = 6;
    float sizeModifier = 0.4f;
    std::vector<HolographicColor> colorList;
    float drawCanvasSize = 2048;
    std::vector<float> initialRotations;
    std::vector<engine::Vector3> initialPositions;
    int brushCount = 0;
    float fillSizeMultipler = 1.6f;

    static constexpr int kMaxFillStamps = 20000;  // a fill beyond this is a scene-data mistake

    Kind kind() const override { return Kind::Holographic; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    const HolographicColor* GetObjectByColor(engine::Color color);
    static float ApplyPercentageReduction(float value, float divider, float percent);
    bool DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                   bool wasDrawing) override;
    bool DrawBucket() override;
    std::vector<PaletteColor> GetColorList() override;

private:
    void WaveFill(engine::Vector3 bottom, engine::Vector3 top, const HolographicColor& entry);
    bool brushOk_ = true;
};

}  // namespace game
