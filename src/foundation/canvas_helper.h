#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/platform/device.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace Kelvanto {

// Keeps a canvas's content inside the device's safe area and announces orientation and resolution
// changes. Awake registers the helper (and records the screen state once); Start fits the safe
// area; Update, on the first helper only, watches the screen; OnDestroy unregisters it.
class CanvasHelper : public engine::Component {
public:
    static std::vector<CanvasHelper*> helpers;  // live helpers in creation order
    static engine::UiEvent<> onOrientationChange;
    static engine::UiEvent<> onResolutionChange;
    static bool isLandscape;
    static bool screenChangeVarsInitialized;
    static engine::ScreenOrientation lastOrientation;
    static engine::Vector2 lastResolution;
    static engine::Rect lastSafeArea;

    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RectTransform> rectTransform;
    engine::Handle<engine::RectTransform> safeAreaTransform;  // scene-set; may be empty
    bool ignoreiOSHomeButton = true;

    // The first helper's rectangle size; the screen size without helpers.
    static engine::Vector2 GetCanvasSize();
    // The first helper's safe-area rectangle size where one is set, else GetCanvasSize().
    static engine::Vector2 GetSafeAreaSize();
    // Anchors of the safe area on a canvas of that pixel size (vertical 0..1 with ignoreHomeButton).
    static void SafeAreaAnchors(const engine::Rect& safeArea, engine::Vector2 canvasPixels,
                                bool ignoreHomeButton, engine::Vector2& min, engine::Vector2& max);

    void ApplySafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Kelvanto
