/*
 * Keeps the list of enabled cameras, converts points between world, viewport and screen space, and
 * draws a camera's view into its target texture. Two rectangles carry the work: pixelRect gives
 * the area on the target and worldRect the area of the world, whose width depends on the aspect of
 * the first. The conversions and Render are scale-and-offset mappings between the two, so a change
 * to either rectangle moves picking and drawing together.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/render/region_renderer.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

struct CameraState {
    std::vector<Camera*> cameras;  // enabled ones, in enable order
};

CameraState& S() {
    static ResettableState<CameraState> s;
    return s.Get();
}

// A view or viewport of zero size yields coordinate 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b != 0 ? a / b : 0; }

}  // namespace

Camera* Camera::main() {
    for (Camera* c : S().cameras)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return S().cameras; }

void Camera::OnEnable() {
    RenderSystem::EnsureRegistered();
    auto& list = S().cameras;
    // The search keeps a camera from being listed twice; a camera enabled again after OnDisable
    // goes to the end, which can change which one main() finds first.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(S().cameras, this); }

Rect Camera::pixelRect() const {
    float w = targetTexture ? static_cast<float>(targetTexture->width())
                            : static_cast<float>(Device::ScreenWidth());
    float h = targetTexture ? static_cast<float>(targetTexture->height())
                            : static_cast<float>(Device::ScreenHeight());
    // The viewport rectangle is cut to the target, as it is drawn.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Both edges are clamped rather than the size: x = -0.25 with width 1 gives edges 0 and 0.75,
    // so 600 pixels on a target 800 wide. A rectangle wholly outside ends with equal edges and
    // size 0.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const { return Mathf::RoundToInt(pixelRect().width); }
int Camera::pixelHeight() const { return Mathf::RoundToInt(pixelRect().height); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport counts as square, which avoids a division by zero and keeps halfWidth
    // finite.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// With orthographicSize 5 and a 1600 by 800 viewport the aspect is 2, so a camera at the origin
// sees x from -10 to 10 and y from -5 to 5.
Rect Camera::worldRect() const {
    Vector3 c = transform() ? transform()->position() : Vector3::Zero();
    float hw = halfWidth(), hh = halfHeight();
    return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Rect view = worldRect();
    float camZ = transform() ? transform()->position().z : 0;
    // z leaves as the distance from the camera, not as a fraction; ViewportToWorldPoint adds the
    // camera's z back, so the pair round-trips when the view isn't empty.
    return {SafeDiv(world.x - view.x, view.width), SafeDiv(world.y - view.y, view.height), world.z - camZ};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Rect view = worldRect();
    float camZ = transform() ? transform()->position().z : 0;
    return {view.x + viewport.x * view.width, view.y + viewport.y * view.height, camZ + viewport.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect px = pixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect px = pixelRect();
    return {SafeDiv(screen.x - px.x, px.width), SafeDiv(screen.y - px.y, px.height), screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

bool Camera::IsVisible(const Bounds& b) const {
    Rect view = worldRect();
    Vector3 lo = b.min(), hi = b.max();
    return lo.x <= view.xMax() && hi.x >= view.x && lo.y <= view.yMax() && hi.y >= view.y;
}

void Camera::Render() {
    if (!targetTexture) return;
    RenderTexture& target = *targetTexture;
    Rect px = pixelRect();
    // Clearing comes before the size check below, so a camera with an empty world view still wipes
    // its area.
    if (clearFlags == CameraClearFlags::SolidColor) target.Clear(backgroundColor, px);

    // World units to target pixels: a scale and an offset per axis.
    Rect view = worldRect();
    if (view.width <= 0 || view.height <= 0 || px.width <= 0 || px.height <= 0) return;
    const float sx = px.width / view.width, sy = px.height / view.height;
    // For a view starting at x = -10 and 20 units wide on 800 pixels, sx is 40 and world x = 0
    // lands 400 pixels right of px.x.
    auto toPixel = [&](Vector3 w) { return Vector2{px.x + (w.x - view.x) * sx, px.y + (w.y - view.y) * sy}; };
    // Axes are directions, so they are scaled but not offset.
    auto scaleAxis = [&](Vector3 a) { return Vector2{a.x * sx, a.y * sy}; };

    // Sprites are drawn as one batch (in bands on worker threads when it is large); a region's
    // picture is composed from paint that earlier items may have drawn into, so it ends the batch.
    std::vector<RenderTexture::SpriteDraw> batch;
    // Must run before anything is drawn outside the batch, otherwise sprites queued earlier would
    // land on top of it.
    auto flush = [&] {
        target.DrawSprites(batch, px, target.BandsFor(batch));
        batch.clear();
    };
    for (const RenderItem& item : RenderQueue::Build(*this)) {
        if (auto* region = dynamic_cast<RegionRenderer*>(item.renderer)) {
            flush();
            RegionRenderer::Quad q = region->WorldQuad();
            target.DrawSprite(region->Composed(), toPixel(q.origin), scaleAxis(q.axisX), scaleAxis(q.axisY),
                              region->color, false, false, px);
            continue;
        }
        auto* sr = dynamic_cast<SpriteRenderer*>(item.renderer);
        // Other kinds of renderer and sprite renderers without a sprite are skipped without ending
        // the batch.
        if (!sr || !sr->sprite) continue;
        SpriteRenderer::Quad q = sr->WorldQuad();
        // The batch holds a raw sprite pointer, so the sprite has to stay alive until the next
        // flush.
        batch.push_back({sr->sprite.get(), toPixel(q.origin), scaleAxis(q.axisX), scaleAxis(q.axisY), sr->color,
                         sr->flipX, sr->flipY});
    }
    // Draws the sprites left after the last region, or all of them when there was none.
    flush();
}

}  // namespace engine
