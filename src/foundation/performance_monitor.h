#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Canvas;
class GameObject;
class RawImage;
class RectMask2D;
class Texture2D;
}  // namespace engine

namespace Kelvanto {

// The frame-time graph and frame-rate label for developers. A monitor placed in a scene hands over,
// at its start, to one persistent monitor on the overlay canvas "PerformanceMonitorCanvas" (a later
// scene's monitor destroys itself). The persistent one counts frames, draws each frame time as a
// green column (maxDeltaTime fills the height) into two textures that scroll left, and labels
// the frame rate. Both show only in developer mode (the setting "developer_keys" or the house's
// developer menu), because the game is played by children; a press in the top-left corner then
// shows or hides the graph.
class PerformanceMonitor : public engine::Component {
public:
    static constexpr int kGraphHeight = 100;

    float maxDeltaTime = 0.1f;
    float fpsUpdateRate = 1.0f;
    int maxMsCount = 300;
    int msCount = 0;
    float fps = 0;
    float deltaTime = 0;
    int frameCount = 0;
    std::shared_ptr<engine::Texture2D> texture1;
    std::shared_ptr<engine::Texture2D> texture2;
    std::shared_ptr<engine::Texture2D> currentTexture;
    engine::Color backgroundColor = engine::Color::Black();
    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::RawImage> rawImage1;
    engine::Handle<engine::RawImage> rawImage2;
    engine::Handle<engine::RectMask2D> rectMask2D;
    bool created = false;  // the persistent monitor: its start step is skipped

    // The label's text for a frame rate.
    static std::string Label(float fps);
    // Shows or hides the graph.
    void ToggleGraph();
    bool graphShown() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void BuildGraph();
    void DrawColumn(float frameTime);
    void PlaceImages();
};

}  // namespace Kelvanto
