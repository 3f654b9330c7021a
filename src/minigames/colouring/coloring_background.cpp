/*
 * Keeps the stage background and its pattern sized to the camera's view. Both ask
 * ColoringBackgroundCamera() anew on each use, so a change of camera is picked up, and both wait
 * while there is none.
 */
#include "minigames/colouring/coloring_background.h"

#include "engine/core/process_state.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/colouring/coloring_controller.h"

namespace game {

engine::Handle<ColoringBackground> ColoringBackground::instance;
namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { ColoringBackground::instance.Reset(); }), true);
}  // namespace

engine::Camera* ColoringBackgroundCamera() {
    if (const ColoringController* c = ColoringController::instance.Get())
        if (engine::Camera* cam = c->gameCamera.Get()) return cam;
    return engine::Camera::main();
}

void ColoringBackground::Awake() {
    instance = this;
    if (const engine::SpriteRenderer* r = GetComponent<engine::SpriteRenderer>(); r && r->sprite) {
        const engine::Vector2 size = r->sprite->size();
        // A sprite of no size cannot be stretched; the scale stays as the scene set it.
        if (size.x > 0 && size.y > 0) spriteSize = size;
    }
}

void ColoringBackground::OnDestroy() {
    // A newer background may have claimed the handle already; it must stay claimed.
    if (instance.Get() == this) instance.Reset();
}

void ColoringBackground::Fit() {
    const engine::Camera* cam = ColoringBackgroundCamera();
    if (!cam) return;
    seenSize_ = cam->orthographicSize;
    seenAspect_ = cam->aspect();
    // The orthographic size is half the view's height. Size 5 and aspect 1.6 show 16 by 10 units,
    // so a 4 by 2 sprite is scaled by 4 and 5.
    transform()->SetLocalScale(
        {2 * seenSize_ * seenAspect_ / spriteSize.x, 2 * seenSize_ / spriteSize.y, 1});
}

void ColoringBackground::Update() {
    const engine::Camera* cam = ColoringBackgroundCamera();
    if (!cam) return;
    // The seen values start at -1, so the first Update with a camera fits.
    if (cam->orthographicSize != seenSize_ || cam->aspect() != seenAspect_) Fit();
}

void ColoringBackgroundPattern::Start() {
    const engine::Camera* cam = ColoringBackgroundCamera();
    if (!cam) return;
    startSize_ = cam->orthographicSize;
    const float s = startSize_ / 6;
    transform()->SetLocalScale({s, s, s});
}

void ColoringBackgroundPattern::Update() {
    const engine::Camera* cam = ColoringBackgroundCamera();
    // If Start found no camera, startSize_ is still 0 and the first camera seen triggers the
    // rescale.
    if (!cam || cam->orthographicSize == startSize_) return;
    const float s = cam->orthographicSize / 6;
    transform()->SetLocalScale({s, s, s});
    SetEnabled(false);
}

}  // namespace game
