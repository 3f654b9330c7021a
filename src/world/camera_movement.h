#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "world/kelv_touch.h"

namespace game {

class BaseAnimalBehaviour;
class DollBehaviour;

// The house camera: pans sideways with a finger that landed on empty room (or on a drop target),
// stays within the room's bounds, and runs the close-up of a doll that has just come out of a ball.
//
// Bounds: with h = half the visible width (orthographic size x aspect), the camera x stays in
// [h - World::roomWidthLeft, World::roomWidthRight - h]. The pan has no inertia: each frame the
// camera moves by the finger's sideways move since the last frame, until the finger's record reads
// Ended (that frame's move still applies). It runs in LateUpdate, after the InputManager has
// brought the records up to date in its Update, so the camera follows the finger within the frame
// whatever the order of the two components. The close-up (ballOpening)
// suspends the pan without ending it. Awake claims `instance`; Start takes the house camera
// (World::gameCamera, else the camera on this object) and, in a room wider than the view,
// clamps the camera into the bounds.
//
// Close-up timings (duration d; the ball opening uses 0.5): zoom to size 3 over d, camera up to
// (x, y + 1.8) over 1.4 d, backdrop to scale 0.39 over d (to 0.65 over 0.25 s after 5 s more);
// body idle 0 at once and idle 1 after 1 s; 5 s after the zoom-in ends the camera goes back to
// size 5 at (start x, 2.5) over 0.25 s, and the doll is handed back when that ends. Every tween
// eases out along a sine curve.
class CameraMovement : public engine::Component {
public:
    static engine::Handle<CameraMovement> instance;

    bool dragging = false;
    engine::Handle<engine::ParticleSystemRenderer> confettiFX;
    engine::Handle<engine::Text> appearanceText;
    float last_x = 0;
    std::shared_ptr<KelvTouch> touch;  // the finger that pans
    float defaultYPos = 2.5f;
    float defaultOrtagraphicSize = 5;
    engine::Handle<engine::Camera> cam;
    bool ballOpening = false;  // the close-up runs (read by dolls, clue items and balls)

    static constexpr float kZoomSize = 3;
    static constexpr float kZoomRise = 1.8f;
    static constexpr float kHoldSeconds = 5;
    static constexpr float kZoomOutSeconds = 0.25f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Starts a pan with this finger (a later finger takes the pan over).
    void BeginDragging(std::shared_ptr<KelvTouch> panTouch);
    // Moves the camera by dx, clamped to the bounds; returns dx.
    float MovePosition(float dx);
    // Puts the camera at x, clamped to the bounds.
    void SetPosition(float x);
    // The ball-opening close-up on a doll that has just hatched.
    void ZoomToPosition(float x, float y, DollBehaviour* doll, float duration);
    // The end of the close-up, 5 s from now: back to the room view at (x, defaultYPos).
    void ZoomOutCamera(BaseAnimalBehaviour* doll, float x, float y);
    // Shows the confetti at the camera and the praise effect (2.3 s).
    static void PlayConfettiFX();
    void DisableOpenBallParticle();

    // The camera that moves (null when there is none).
    engine::Camera* Cam() const;
    float MinX() const;
    float MaxX() const;
    // The doll's name as the close-up shows it: "_" as spaces, two names respelt.
    static std::string DisplayName(const std::string& saveKey);

private:
    float HalfWidth() const;
};

}  // namespace game
