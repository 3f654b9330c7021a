#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RenderTexture;

// What a render does to the target before drawing.
enum class CameraClearFlags { SolidColor, Nothing };

// An orthographic camera looking down +z from its transform's position. Screen coordinates are
// pixels with the origin at the bottom-left corner of the screen (Device screen size); viewport
// coordinates are 0..1 over the camera's viewport rectangle; world z of a screen point is taken
// from the screen point's z (distance in front of the camera). The camera's rotation is not
// used: the view is always the axis-aligned rectangle 2 × orthographicSize high and aspect times
// that wide around the position (perspective cameras are treated the same way).
//
// An enabled camera with a targetTexture renders into it every frame in the Render phase (see
// RenderSystem), after LateUpdate and before the OnPostRender hooks; Render() does it on demand.
class Camera : public Component {
public:
    // The first enabled camera tagged "MainCamera", else null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    float orthographicSize = 5;  // half the view height in world units
    bool orthographic = true;
    Rect rect{0, 0, 1, 1};  // viewport rectangle, normalised
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = ~0;
    float depth = 0;
    RenderTexture* targetTexture = nullptr;
    // SolidColor clears the target to backgroundColor before each render; Nothing keeps what is
    // there (paint that builds up over frames).
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Renderers of equal layer and order draw farther-first along this axis (see RenderQueue).
    Vector3 transparencySortAxis{0, 0, 1};

    float aspect() const;  // pixel width / height of the viewport (or of the target texture)
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // True when the world bounds overlap the view rectangle in x and y (touching counts; depth
    // and the clip planes are not tested, so everything in front of or behind it counts).
    bool IsVisible(const Bounds& worldBounds) const;

    // Half the view's height and width in world units, and the view rectangle in the x/y plane.
    float halfHeight() const { return orthographicSize; }
    float halfWidth() const { return orthographicSize * aspect(); }
    Rect worldRect() const;

    // Renders the camera's view into targetTexture now (render textures on demand): clears it
    // (clearFlags), then draws the sprite and region renderers of RenderQueue::Build(*this) in
    // order as tinted stamps, clipped to pixelRect (runs of sprites through
    // RenderTexture::DrawSprites, so a large one is drawn in bands on worker threads). Lines, particles and masks are left to the window
    // backend. Nothing happens without a target texture.
    void Render();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
