/*
 * Turns brush steps into one-frame sprites for the draw camera, and bucket taps into a direct
 * clear of its target texture. Brush and bucket calls test the palette lock first and return false
 * when it shows; buckets also need an active draw camera with a target. Both cameras come from the
 * controller in Start, and without a draw camera a bucket call returns false. The black-light mode
 * takes the same path with a lightened colour, and its bucket also fills the additional camera's
 * texture.
 */
#include "minigames/colouring/coloring_mode.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colouring/coloring_controller.h"
#include "minigames/colouring/palette_lock.h"
#include "world/sound_controller.h"

namespace game {

void ColoringMode::Start() {
    if (ColoringController* c = ColoringController::instance.Get()) {
        drawCamera = c->drawCamera;
        additionalCamera = c->additionalCamera;
    }
}

bool ColoringMode::Locked() { return PaletteLock::IsLockActive(); }

bool ColoringMode::Aimed() const {
    const engine::Camera* cam = drawCamera.Get();
    return cam && cam->isActiveAndEnabled() && cam->targetTexture;
}

// The palette's own path wins, then the controller's; the literal only serves when no controller
// exists.
std::string ColoringMode::GetColorPrefab() const {
    if (!prefabPaletteColor.empty()) return prefabPaletteColor;
    const ColoringController* c = ColoringController::instance.Get();
    return c ? c->prefabColor : std::string("Coloring/ColorButton");
}

engine::GameObject* ColoringMode::SpawnStamp(const std::string& sprite, engine::Vector3 position,
                                             engine::Vector3 scale, float angleDegrees, engine::Color color,
                                             int sortingOrder) {
    engine::GameObject* go = engine::GameObject::Create("Stamp");
    go->layer = stampLayer;
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    if (angleDegrees != 0) go->transform()->SetLocalEulerAngles({0, 0, angleDegrees});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprites::Get(sprite);
    r->color = color;
    r->sortingOrder = sortingOrder;
    ++stampsSpawned;
    // Deferred to the end of the frame: the stamp is rendered into the paint first.
    engine::Object::Destroy(go);
    return go;
}

void ColoringMode::DrawPlain(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                             bool wasDrawing, engine::Color color) {
    SpawnStamp(prefabDrawCircle, drawPoint, {size, size, 1}, 0, color);
    // The first step of a stroke has no earlier point to join, so it leaves the disc alone.
    if (!wasDrawing) return;
    const float dx = drawPoint.x - lastDrawPos.x, dy = drawPoint.y - lastDrawPos.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A repeated point has no direction to turn a bar to, and the disc already covers it.
    if (d <= 0) return;
    const float angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
    // The bar sits at the last point, not halfway, so it spans the gap only if its sprite extends
    // along +x from its pivot. With a texture size of 128, a distance of 1.28 gives an x scale of
    // 1 and 0.64 gives 0.5.
    SpawnStamp(prefabDrawRect, lastDrawPos, {d * 100 / defaultDrawTextureSize, size, 1}, angle, color);
}

void ColoringMode::FillDefaultBucket() {
    if (engine::Camera* cam = drawCamera.Get())
        if (cam->targetTexture) cam->targetTexture->Clear(drawColor);
}

// Tests neither lock nor target, so callers do that before they get here. The constant true lets a
// DrawBucket end by returning this call.
bool ColoringMode::FinishBucket() {
    ColoringController::SetChanges();
    StartRoutine(PaintBucketSound());
    return true;
}

bool ColoringMode::DrawBucket() {
    if (Locked() || !Aimed()) return false;
    return FinishBucket();
}

engine::Routine ColoringMode::PaintBucketSound() {
    co_await engine::WaitForEndOfFrame{};
    // Looked up after the wait, so a sound controller that went away during the frame is simply
    // skipped.
    if (SoundController* s = SoundController::instance.Get()) s->PlaySound(SoundsFX::PaintBucket);
}

bool DefaultEffect::DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                              bool wasDrawing) {
    if (Locked()) return false;
    DrawPlain(drawPoint, lastDrawPos, size, wasDrawing, drawColor);
    return true;
}

std::vector<PaletteColor> DefaultEffect::GetColorList() {
    std::vector<PaletteColor> out;
    if (const ColoringController* c = ColoringController::instance.Get())
        for (const auto& color : c->colorsList) out.emplace_back(color);
    return out;
}

bool DefaultEffect::DrawBucket() {
    if (Locked() || !Aimed()) return false;
    FillDefaultBucket();
    return FinishBucket();
}

void BlackLightEffect::Start() { ColoringMode::Start(); }

// Both shifts are a share of the current value: at 30 percent, s 0.5 and v 0.5 become 0.35 and
// 0.65. Black stays black because its v is 0, and a v above about 0.77 clamps to 1.
engine::Color BlackLightEffect::LightenColor(engine::Color color) const {
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(color, h, s, v);
    s = engine::Mathf::Clamp01(s - s * colorLightness / 100);
    v = engine::Mathf::Clamp01(v + v * colorLightness / 100);
    engine::Color out = engine::Color::HSVToRGB(h, s, v);
    // Alpha takes no part in the HSV round trip, so it is carried over from the input.
    out.a = color.a;
    return out;
}

bool BlackLightEffect::DrawBrush(engine::Vector3 drawPoint, engine::Vector3 lastDrawPos, float size,
                                 bool wasDrawing) {
    if (Locked()) return false;
    DrawPlain(drawPoint, lastDrawPos, size, wasDrawing, LightenColor(drawColor));
    return true;
}

std::vector<PaletteColor> BlackLightEffect::GetColorList() {
    std::vector<PaletteColor> out;
    if (const ColoringController* c = ColoringController::instance.Get())
        for (const auto& color : c->colorsList) out.emplace_back(color);
    return out;
}

bool BlackLightEffect::DrawBucket() {
    if (Locked() || !Aimed()) return false;
    // Aimed has just found this camera and its target, so neither is tested again.
    engine::Camera* cam = drawCamera.Get();
    const engine::Color light = LightenColor(drawColor);
    cam->targetTexture->Clear(light);
    // The daylight twin gets the same fill (the additional camera copies this layer's stamps only).
    if (engine::Camera* extra = additionalCamera.Get();
        extra && extra->isActiveAndEnabled() && extra->targetTexture)
        extra->targetTexture->Clear(light);
    auto glow = engine::Sprites::Get(glowPrefab);
    // Width, height and the reduction are all divisors below; a missing or empty glow leaves just
    // the flat fill.
    if (glow && glow->width > 0 && glow->height > 0 && glowSizeReduce > 0) {
        const engine::Vector3 at = cam->transform()->position();
        // View width over sprite width at 100 pixels per unit, then reduced. A 200 pixel glow with
        // orthographic size 1 and aspect 1 gets 0.5 * 2 / 1.5, about 0.67, so it spans two thirds
        // of the view.
        const float sx = 100.0f / static_cast<float>(glow->width) * 2 * cam->orthographicSize *
                         cam->aspect() / glowSizeReduce;
        const float sy =
            100.0f / static_cast<float>(glow->height) * 2 * cam->orthographicSize / glowSizeReduce;
        SpawnStamp(glowPrefab, {at.x, at.y, 0}, {sx, sy, 1}, 0, light);
    }
    return FinishBucket();
}

}  // namespace game
