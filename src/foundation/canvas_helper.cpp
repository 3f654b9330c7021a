/*
 * Fits safe-area rectangles to the device and raises events when the screen changes. All helpers
 * share one static list and one record of the last seen screen state; the helper at the front of
 * the list compares that record with the device on each Update. New state is stored before
 * listeners run, so they read current values. When the front helper is destroyed, the next one in
 * the list takes over the watch.
 */
#include "foundation/canvas_helper.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Kelvanto {

std::vector<CanvasHelper*> CanvasHelper::helpers;
engine::UiEvent<> CanvasHelper::onOrientationChange;
engine::UiEvent<> CanvasHelper::onResolutionChange;
bool CanvasHelper::isLandscape = false;
bool CanvasHelper::screenChangeVarsInitialized = false;
engine::ScreenOrientation CanvasHelper::lastOrientation = engine::ScreenOrientation::Unknown;
engine::Vector2 CanvasHelper::lastResolution;
engine::Rect CanvasHelper::lastSafeArea;

namespace {
// Listeners go too, so callbacks registered before a reset are not called after it.
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                    CanvasHelper::helpers.clear();
                                                    CanvasHelper::onOrientationChange.RemoveAllListeners();
                                                    CanvasHelper::onResolutionChange.RemoveAllListeners();
                                                    CanvasHelper::isLandscape = false;
                                                    CanvasHelper::screenChangeVarsInitialized = false;
                                                    CanvasHelper::lastOrientation =
                                                        engine::ScreenOrientation::Unknown;
                                                    CanvasHelper::lastResolution = {};
                                                    CanvasHelper::lastSafeArea = {};
                                                }),
                                                true);

engine::Vector2 ScreenSize() {
    return {static_cast<float>(engine::Device::ScreenWidth()),
            static_cast<float>(engine::Device::ScreenHeight())};
}

bool SameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

void CanvasHelper::Awake() {
    // The search keeps a repeated Awake from listing the helper twice. References already set are
    // likewise kept, and only empty ones are looked up.
    if (std::find(helpers.begin(), helpers.end(), this) == helpers.end()) helpers.push_back(this);
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    // Only the first Awake records the screen. If later helpers recorded it again, they could
    // overwrite the old values before Update compared them, and that change would go unannounced.
    if (!screenChangeVarsInitialized) {
        screenChangeVarsInitialized = true;
        lastOrientation = engine::Device::Orientation();
        lastResolution = ScreenSize();
        lastSafeArea = engine::Device::SafeArea();
        // A square screen counts as portrait.
        isLandscape = lastResolution.x > lastResolution.y;
    }
}

void CanvasHelper::OnDestroy() {
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

void CanvasHelper::Start() { ApplySafeArea(); }

engine::Vector2 CanvasHelper::GetCanvasSize() {
    if (helpers.empty() || !helpers.front()->rectTransform) return ScreenSize();
    return helpers.front()->rectTransform->size();
}

engine::Vector2 CanvasHelper::GetSafeAreaSize() {
    if (!helpers.empty())
        if (engine::RectTransform* safe = helpers.front()->safeAreaTransform.Get()) return safe->size();
    return GetCanvasSize();
}

// Turns pixels into fractions of the canvas. A safe area of x 0, y 100, width 1000, height 1800 on
// a 1000 by 2000 canvas gives min (0, 0.05) and max (1, 0.95); with ignoreHomeButton the vertical
// range becomes 0 to 1, while the horizontal one stays. Both canvas sides must be above zero,
// which ApplySafeArea checks before calling.
void CanvasHelper::SafeAreaAnchors(const engine::Rect& safeArea, engine::Vector2 canvasPixels,
                                   bool ignoreHomeButton, engine::Vector2& min, engine::Vector2& max) {
    min = {safeArea.x / canvasPixels.x, safeArea.y / canvasPixels.y};
    max = {(safeArea.x + safeArea.width) / canvasPixels.x, (safeArea.y + safeArea.height) / canvasPixels.y};
    if (ignoreHomeButton) {
        min.y = 0;
        max.y = 1;
    }
}

void CanvasHelper::ApplySafeArea() {
    engine::RectTransform* safe = safeAreaTransform.Get();
    if (!safe) return;
    engine::Vector2 pixels = ScreenSize();
    // The canvas's own pixel rectangle is preferred; the screen size serves only when there is no
    // canvas.
    if (engine::Canvas* c = canvas.Get()) pixels = {c->pixelRect().width, c->pixelRect().height};
    if (pixels.x <= 0 || pixels.y <= 0) return;  // no canvas area yet: nothing to fit
    engine::Vector2 min, max;
    SafeAreaAnchors(engine::Device::SafeArea(), pixels, ignoreiOSHomeButton, min, max);
    safe->SetAnchors(min, max);
}

void CanvasHelper::Update() {
    // One watcher is enough: with several, the first to see a change would update the shared
    // record and hide it from the rest.
    if (helpers.empty() || helpers.front() != this) return;
    if (engine::Device::IsMobile()) {
        const engine::ScreenOrientation now = engine::Device::Orientation();
        if (now != lastOrientation) {
            lastOrientation = now;
            // The size is stored along with the orientation, but onResolutionChange is not raised
            // on mobile.
            lastResolution = ScreenSize();
            isLandscape = now == engine::ScreenOrientation::LandscapeLeft ||
                          now == engine::ScreenOrientation::LandscapeRight;
            onOrientationChange.Invoke();
        }
        const engine::Rect area = engine::Device::SafeArea();
        // Compared apart from the orientation, so a safe area that changes without a rotation is
        // applied too.
        if (!SameRect(area, lastSafeArea)) {
            lastSafeArea = area;
            // Looping over a copy means that a helper registering meanwhile cannot invalidate the
            // iterators.
            for (CanvasHelper* h : std::vector<CanvasHelper*>(helpers)) h->ApplySafeArea();
        }
        return;
    }
    // Off mobile only the size is watched. The anchors are fractions of the parent, so they scale
    // with a resized window without being set again.
    const engine::Vector2 size = ScreenSize();
    if (size.x != lastResolution.x || size.y != lastResolution.y) {
        lastResolution = size;
        isLandscape = size.x > size.y;
        onResolutionChange.Invoke();
    }
}

}  // namespace Kelvanto
