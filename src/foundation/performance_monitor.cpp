/*
 * Measures frame times and shows them to developers as a scrolling graph and a frame-rate label.
 * The monitor from a scene copies its settings to a component on a canvas that outlives scenes,
 * builds the graph there and removes itself. From then on, each update of the persistent monitor
 * draws one column, repositions both images and advances the column index. Two textures take turns
 * as the drawing target, so old columns never have to be shifted in memory. Recording runs in
 * every mode, while the display is tied to developer mode.
 */
#include "foundation/performance_monitor.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/render/texture2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "world/developer_keys.h"

namespace Kelvanto {

std::string PerformanceMonitor::Label(float value) { return fmt::format("{:.1f} fps", value); }

void PerformanceMonitor::Start() {
    if (created) return;  // the persistent monitor does not hand over again
    // The search also counts this component, so two or more means another monitor already exists.
    if (engine::GameObject::FindObjectsOfType<PerformanceMonitor>(true).size() >= 2) {
        engine::Object::Destroy(this);
        return;
    }
    engine::GameObject* go =
        engine::GameObject::CreateWith<engine::RectTransform>("PerformanceMonitorCanvas");
    engine::Object::DontDestroyOnLoad(go);
    auto* overlay = go->AddComponent<engine::Canvas>();
    overlay->sortingOrder = 990;
    auto* monitor = go->AddComponent<PerformanceMonitor>();
    // Must be set before the new component's own Start runs, or that Start would count two
    // monitors and remove itself.
    monitor->created = true;
    monitor->maxDeltaTime = maxDeltaTime;
    monitor->fpsUpdateRate = fpsUpdateRate;
    // At least one column is needed: this is the texture width and the point where the column
    // index wraps.
    monitor->maxMsCount = std::max(1, maxMsCount);
    monitor->backgroundColor = backgroundColor;
    monitor->canvas = overlay;
    monitor->BuildGraph();
    engine::Object::Destroy(this);
}

void PerformanceMonitor::BuildGraph() {
    engine::GameObject* mask = engine::GameObject::CreateWith<engine::RectTransform>("Mask", transform());
    auto* maskRt = static_cast<engine::RectTransform*>(mask->transform());
    maskRt->SetPivot({0, 0});
    maskRt->SetLayoutValues({0, 0}, {0, 0}, {static_cast<float>(maxMsCount), kGraphHeight}, {0, 0});
    rectMask2D = mask->AddComponent<engine::RectMask2D>();
    texture1 = std::make_shared<engine::Texture2D>(maxMsCount, kGraphHeight);
    texture2 = std::make_shared<engine::Texture2D>(maxMsCount, kGraphHeight);
    texture1->Fill(backgroundColor);
    texture2->Fill(backgroundColor);
    currentTexture = texture1;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(
            i == 0 ? "Graph1" : "Graph2", mask->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetPivot({0, 0});
        rt->SetLayoutValues({0, 0}, {0, 0}, {static_cast<float>(maxMsCount), kGraphHeight}, {0, 0});
        auto* image = go->AddComponent<engine::RawImage>();
        image->texture = i == 0 ? texture1 : texture2;
        // Keeps the graph from catching presses meant for the interface below it.
        image->raycastTarget = false;
        (i == 0 ? rawImage1 : rawImage2) = image;
    }
    PlaceImages();
    mask->SetActive(false);  // shown by a press in the corner
}

bool PerformanceMonitor::graphShown() const {
    const engine::RectMask2D* mask = rectMask2D.Get();
    return mask && mask->gameObject()->activeSelf();
}

// Only the mask object is switched; the monitor sits on the canvas above it, so recording goes on
// while the graph is hidden.
void PerformanceMonitor::ToggleGraph() {
    if (engine::RectMask2D* mask = rectMask2D.Get())
        mask->gameObject()->SetActive(!mask->gameObject()->activeSelf());
}

void PerformanceMonitor::DrawColumn(float frameTime) {
    engine::Texture2D* tex = currentTexture.get();
    if (!tex) return;
    // Scales the frame time to rows: with maxDeltaTime 0.1, a frame of 0.016 s fills 16 of 100
    // rows, and one of 0.25 s is cut from 250 to 100. A maxDeltaTime of zero or less gives an
    // empty column.
    const int filled =
        maxDeltaTime > 0 ? std::clamp(static_cast<int>(std::lround(frameTime / maxDeltaTime * kGraphHeight)),
                                      0, kGraphHeight)
                         : 0;
    // Rows above the bar are painted too, because the column may still hold a bar from the
    // texture's previous turn.
    for (int y = 0; y < kGraphHeight; ++y)
        tex->SetPixel(msCount, y, y < filled ? engine::Color::Green() : backgroundColor);
    tex->Apply();
}

void PerformanceMonitor::PlaceImages() {
    // The column just drawn sits at the mask's right edge; the other texture continues to its left.
    const bool firstIsCurrent = currentTexture == texture1;
    // With 300 columns and msCount 0, x is 299 and the other image starts at -1, filling the rest
    // of the mask. At msCount 299, x is 0 and the other image is wholly outside. Columns not yet
    // redrawn lie past the right edge, where the mask hides them.
    const float x = static_cast<float>(maxMsCount - msCount - 1);
    engine::RawImage* current = (firstIsCurrent ? rawImage1 : rawImage2).Get();
    engine::RawImage* other = (firstIsCurrent ? rawImage2 : rawImage1).Get();
    if (current) static_cast<engine::RectTransform*>(current->transform())->SetAnchoredPosition({x, 0});
    if (other)
        static_cast<engine::RectTransform*>(other->transform())
            ->SetAnchoredPosition({x - static_cast<float>(maxMsCount), 0});
}

void PerformanceMonitor::Update() {
    if (!created) return;
    deltaTime += engine::Time::unscaledDeltaTime();
    ++frameCount;
    // The rate is in updates per second: 2 means a new figure once more than 0.5 s has built up.
    // Zero or less keeps fps unchanged and avoids the division.
    if (fpsUpdateRate > 0 && deltaTime > 1.0f / fpsUpdateRate) {
        fps = static_cast<float>(frameCount) / deltaTime;
        frameCount = 0;
        deltaTime -= 1.0f / fpsUpdateRate;
    }
    // Drawing and placing must use the same msCount, so the index advances only after both.
    DrawColumn(engine::Time::unscaledDeltaTime());
    PlaceImages();
    if (++msCount >= maxMsCount) {
        msCount = 0;
        currentTexture = currentTexture == texture1 ? texture2 : texture1;
    }

    // Leaving developer mode closes an open graph; returning does not reopen it, that takes a new
    // press.
    if (!game::DeveloperKeys::On()) {
        if (graphShown()) ToggleGraph();
        return;
    }
    bool pressed = false;
    engine::Vector2 at;
    if (engine::Input::GetMouseButtonDown(0)) {
        pressed = true;
        at = engine::Input::mousePosition();
    } else if (engine::Input::touchCount() > 0 &&
               engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
        pressed = true;
        at = engine::Input::GetTouch(0).position;
    }
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    // On a 1000 by 2000 screen this is x up to 120 and y from 1870.
    if (pressed && at.x <= 0.12f * w && at.y >= 0.935f * h) ToggleGraph();
}

void PerformanceMonitor::OnGUI() {
    if (!created || !game::DeveloperKeys::On()) return;
    const int h = engine::Device::ScreenHeight();
    engine::GUIStyle style;
    style.alignment = engine::TextAnchor::UpperLeft;
    style.fontSize = h * 2 / 30;
    style.textColor = engine::Color(0, 0, 0.5f, 1);
    engine::GUI::Label({0, 0, static_cast<float>(engine::Device::ScreenWidth()), h * 0.02f}, Label(fps),
                       style);
}

}  // namespace Kelvanto
