#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
}

namespace game {

// The colouring book's stage background: a sprite stretched to fill the game camera's view
// exactly, whatever its size and aspect. Awake claims `instance` and takes the sprite's size;
// Update rescales only when the camera's view changed (a picture opens with its own camera size).
class ColoringBackground : public engine::Component {
public:
    static engine::Handle<ColoringBackground> instance;

    engine::Vector2 spriteSize{1, 1};  // world units at scale 1

    // Fills the view now.
    void Fit();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float seenSize_ = -1, seenAspect_ = -1;
};

// A pattern laid over the background: at start it is scaled uniformly to the game camera's size / 6;
// the first time the camera's size differs from the one seen at start (a picture opened) it takes the
// new size / 6 and switches itself off.
class ColoringBackgroundPattern : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    float startSize_ = 0;
};

// The camera both backgrounds follow: the book's game camera, or the main camera.
engine::Camera* ColoringBackgroundCamera();

}  // namespace game
