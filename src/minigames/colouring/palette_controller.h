#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "minigames/colouring/coloring_mode.h"

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class ColoringController;
class PaletteLock;

// The colouring book's palettes: one row of colour buttons per painting mode (plain, glitter,
// holographic; the black-light row exists but is reached only through the light), the switch
// between them and between daylight and black light. `lightOn` is true in daylight.
//
// Awake claims `instance` and makes the first mode the book's active one; Start builds the rows
// (makeRow and makeButton are the scene's templates of a row and of a colour button).
class PaletteController : public engine::Component {
public:
    static engine::Handle<PaletteController> instance;

    engine::Handle<ColoringController> coloringController;
    engine::Handle<PaletteLock> paletteLock;
    engine::Handle<engine::GameObject> referenceContainer;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<ColoringMode> blackLightMode;
    std::vector<engine::Handle<ColoringMode>> coloringModes;
    engine::Handle<engine::GameObject> dayBg, nightBg;
    std::vector<engine::Handle<engine::GameObject>> paletteContainers;
    int activePaletteIndex = 0;
    bool lightOn = true;
    int previousIndex = 0;
    engine::Handle<engine::GameObject> defaultMark, glitterMark, holographicMark, blackLightMark;

    // A new row under the reference row's parent, and a colour button in a row.
    std::function<engine::GameObject*(engine::Transform* parent, const std::string& name)> makeRow;
    std::function<engine::GameObject*(engine::Transform* row, const std::string& sprite)> makeButton;

    void TurnOnDefaultColor();
    void TurnOnGlitterColor();
    void TurnOnHolographicColor();
    void ChangePalette();
    void ChangePalette(ColoringMode::Kind kind);
    void RevertPalette();
    void ChangeLight();
    void PlayButtonClickSound();
    void TurnOnPaletteByID(int id);
    void ChangePaletteContainer(ColoringMode* mode);
    void DisableAllMarks();
    void DisableBlackLight();
    void InitializePalettes();
    ColoringMode* ActiveMode() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetMode(ColoringMode* mode);
    void SwitchOffBlackLight();
    static std::string RowName(const ColoringMode* mode);
    bool built_ = false;
};

}  // namespace game
