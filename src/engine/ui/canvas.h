#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class Graphic;
class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  // drawn over everything, after the cameras
    ScreenSpaceCamera,   // drawn by worldCamera, in front of its world
};

// The root of a user interface. Put it on an object created with
// GameObject::CreateWith<RectTransform>; every graphic below it belongs to it.
//
// A root canvas (no enabled canvas above it) covers the screen: its rectangle is the screen size
// divided by the scale factor, centred on the screen, scaled by the scale factor, so world units
// under it are screen pixels (origin bottom-left, y up) in both render modes. The scale factor
// comes from a CanvasScaler on the same object when there is an enabled one, else from
// SetScaleFactor (1 by default). The rectangle follows the screen size at the start of every
// frame, and at once on ForceUpdateCanvases.
//
// Order on screen: camera canvases below overlay canvases; within a mode, lower sortingOrder
// below higher, and at equal order the canvas enabled first below; within a canvas the hierarchy
// order (a parent below its children, earlier siblings below later ones). A nested canvas is part
// of its parent canvas unless overrideSorting is set, in which case it sorts by its own
// sortingOrder like a root canvas.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;  // for ScreenSpaceCamera: the camera that draws it
    float planeDistance = 100;      // for ScreenSpaceCamera: distance in front of the camera
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    // The root's scale factor (nested canvases report their root's).
    float scaleFactor() const;
    void SetScaleFactor(float value);  // used when there is no enabled CanvasScaler
    // The screen, in pixels.
    Rect pixelRect() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // This canvas when it sorts on its own (root, or nested with overrideSorting), else the
    // canvas above whose order it takes.
    Canvas* sortingCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();
    // The canvases that sort on their own, bottom first (see above).
    static std::vector<Canvas*> SortingCanvases();
    // Graphics drawn by a sorting canvas, bottom first: active and enabled graphics of its
    // hierarchy, without those of nested canvases that sort on their own.
    static std::vector<Graphic*> GraphicsInDrawOrder(const Canvas* sortingCanvas);
    // Brings every canvas rectangle (screen size, scale factor) and every rectangle under it up
    // to date now. Also runs at the start of every frame.
    static void ForceUpdateCanvases();

private:
    // A root canvas sizes and places its rectangle to cover the screen.
    void UpdateRoot();
    float ComputeScale() const;
    float scaleFactor_ = 1;
    int enableSerial_ = 0;
};

// The scale factor of a root canvas, from the screen size.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;  // ConstantPixelSize
    // ScaleWithScreenSize: the layout is made for referenceResolution and scaled to the screen.
    // MatchWidthOrHeight blends, in log space, between following the width (0) and the height
    // (1); Expand takes the smaller ratio (the canvas is never smaller than the reference),
    // Shrink the larger one.
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
