#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "minigames/colouring/palette_color.h"

namespace engine {
class GameObject;
}

namespace game {

// The layers of the colouring book's one-frame stamps: the draw camera sees both, the additional
// camera (black light into the daylight layer) only the black-light stamps; the game and save
// cameras see neither.
constexpr int kColoringStampLayer = 8;
constexpr int kBlackLightStampLayer = 9;
// The pictures' regions: the layer the save camera sees.
constexpr int kColoringPictureLayer = 11;

// A palette's way of painting (plain, glitter, holographic, black light). Painting spawns stamps:
// sprites in front of the draw camera, which renders them into the touched region's paint texture
// in this frame's render; each stamp is destroyed at the end of its frame, so only the paint stays.
// Nothing is drawn while a palette lock shows (PaletteLock::IsLockActive).
//
// Start takes the draw and additional cameras from the colouring controller.
class ColoringMode : public engine::Component {
public:
    enum class Kind { Default, Glitter, Holographic, BlackLight };
    virtual Kind kind() const = 0;

    std::string prefabDrawCircle = "Coloring/BrushCircle";  // sprite paths of the stamps
    std::string prefabDrawRect = "Coloring/BrushRect";
    std::string prefabPaletteColor;  // this palette's button sprite, "" for the controller's
    float drawLength = 5;            // stroke spacing in texture pixels
    engine::Handle<engine::Camera> drawCamera, additionalCamera;
    engine::Color drawColor = engine::Color::White();
    float defaultDrawTextureSize = 128;
    int stampLayer = kColoringStampLayer;
    int stampsSpawned = 0;  // over the component's life (read by tests and benchmarks)

    // Puts the stamps of one stroke step; false when nothing was put (a palette lock shows).
    virtual bool DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                           bool wasDrawing) = 0;
    virtual std::vector<PaletteColor> GetColorList() = 0;
    void Start() override;
    virtual void OnDrawStart(engine::Color color) { drawColor = color; }
    virtual void OnDrawEnd() {}
    // Fills the draw camera's region; false when nothing was filled (a lock shows, no region aimed).
    virtual bool DrawBucket();

    void FillDefaultBucket();
    std::string GetColorPrefab() const;
    void SetDrawColor(engine::Color color) { drawColor = color; }
    // A one-frame sprite: created now, destroyed at the end of this frame.
    engine::GameObject* SpawnStamp(const std::string& sprite, engine::Vector3 position, engine::Vector3 scale,
                                   float angleDegrees, engine::Color color, int sortingOrder = 0);
    // The plain brush: a disc at the point and, within a stroke, a bar bridging from the last one.
    void DrawPlain(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size, bool wasDrawing,
                   engine::Color color);

protected:
    // The common end of every bucket: the layer counts as changed and the bucket sound plays at
    // the end of the frame.
    bool FinishBucket();
    static bool Locked();
    bool Aimed() const;  // the draw camera renders into a region

private:
    engine::Routine PaintBucketSound();
};

class DefaultEffect : public ColoringMode {
public:
    Kind kind() const override { return Kind::Default; }
    bool DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                   bool wasDrawing) override;
    std::vector<PaletteColor> GetColorList() override;
    bool DrawBucket() override;
};

// Paints lightened colours into both layers: its stamps go to the black-light stamp layer, which
// the additional camera copies into the daylight region of the same name.
class BlackLightEffect : public ColoringMode {
public:
    float colorLightness = 30;  // percent
    std::string glowPrefab = "Coloring/Glow";
    float glowSizeReduce = 1.5f;

    BlackLightEffect() { stampLayer = kBlackLightStampLayer; }
    Kind kind() const override { return Kind::BlackLight; }
    engine::Color LightenColor(engine::Color color) const;
    bool DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                   bool wasDrawing) override;
    std::vector<PaletteColor> GetColorList() override;
    bool DrawBucket() override;
    void Start() override;
};

}  // namespace game
