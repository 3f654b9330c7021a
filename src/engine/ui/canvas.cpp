/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and decides which graphics
 * each canvas draws, and in what order. Whether a canvas is a root is not stored: each query walks
 * up the parents looking for enabled canvases, so the answer follows changes in the hierarchy.
 * OnEnable adds a canvas to the shared list and OnDisable takes it out, and the static methods
 * work from that list. UpdateRoot sets the root rectangle from ComputeScale, and
 * RectTransform::UpdateHierarchy must follow it to bring the rectangles below up to date.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

struct CanvasState {
    std::vector<Canvas*> canvases;
    // Counts up at each enabling and is not lowered on disabling, so a canvas enabled again gets a
    // higher number than before.
    int nextSerial = 1;
};

CanvasState& S() {
    static ResettableState<CanvasState> s;
    return s.Get();
}

// The nearest enabled canvas strictly above the object.
Canvas* CanvasAbove(const GameObject* go) {
    for (GameObject* p = go->parentObject(); p; p = p->parentObject())
        if (Canvas* c = ui_detail::FirstEnabled<Canvas>(p)) return c;
    return nullptr;
}

// overrideSorting makes no difference on a root, which sorts on its own anyway.
bool SortsOnItsOwn(const Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// Walks depth first, adding an object's graphics before those of its children, so later entries
// are drawn on top.
void CollectGraphics(GameObject* go, const Canvas* sortingCanvas, std::vector<Graphic*>& out) {
    if (!go->activeSelf() || go->IsPendingDestroy()) return;  // the walk starts at an active object
    // Cuts off the whole branch of a nested canvas that sorts itself. The comparison with
    // sortingCanvas lets the walk enter its own starting object.
    if (Canvas* c = ui_detail::FirstEnabled<Canvas>(go); c && c != sortingCanvas && SortsOnItsOwn(c)) return;
    ui_detail::ForEachEnabled<Graphic>(go, [&](Graphic* g) {
        out.push_back(g);
        return true;
    });
    for (Transform* child : go->transform()->children()) CollectGraphics(child->gameObject(), sortingCanvas, out);
}

}  // namespace

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    // The recursion goes one level deep, since a root's rootCanvas is itself.
    return root == this ? ComputeScale() : root->scaleFactor();
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and NaN values fall back to 1, so UpdateRoot can divide by the factor.
    scaleFactor_ = value > 0 ? value : 1;
    UpdateRoot();
}

float Canvas::ComputeScale() const {
    if (CanvasScaler* scaler = ui_detail::FirstEnabled<CanvasScaler>(gameObject())) {
        Rect screen = pixelRect();
        return scaler->ComputeScaleFactor({screen.width, screen.height});
    }
    return scaleFactor_;
}

Rect Canvas::pixelRect() const {
    return {0, 0, static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
}

bool Canvas::isRootCanvas() const { return CanvasAbove(gameObject()) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* above = CanvasAbove(c->gameObject())) c = above;
    return const_cast<Canvas*>(c);
}

// The loop cannot step to null: a canvas with none above it is a root, and a root sorts on its
// own.
Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!SortsOnItsOwn(c)) c = CanvasAbove(c->gameObject());
    return const_cast<Canvas*>(c);
}

void Canvas::OnEnable() {
    UiFrame::EnsureRegistered();
    auto& s = S();
    enableSerial_ = s.nextSerial++;
    // Registration comes before the RectTransform check, so a canvas without one is still listed;
    // UpdateRoot returns early for it.
    s.canvases.push_back(this);
    if (!dynamic_cast<RectTransform*>(transform())) {
        Log::Warning("Canvas on '" + name() + "' needs a RectTransform (create it with CreateWith<RectTransform>).");
        return;
    }
    UpdateRoot();
    RectTransform::UpdateHierarchy(transform());
}

// Erasing by value keeps the others in their enabling order.
void Canvas::OnDisable() { std::erase(S().canvases, this); }

void Canvas::UpdateRoot() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !isActiveAndEnabled() || !isRootCanvas()) return;
    rt->Sync();
    Rect screen = pixelRect();
    float s = ComputeScale();
    rt->anchorMin_ = rt->anchorMax_ = Vector2{0, 0};
    rt->pivot_ = {0.5f, 0.5f};
    // The size is in canvas units: a 1920 x 1080 screen at scale 2 gives 960 x 540, which the
    // local scale of 2 brings back to full size.
    rt->sizeDelta_ = {screen.width / s, screen.height / s};
    // World placement regardless of the parents: centred on the screen, world units = pixels.
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::One();
    // Divides out the parents' scale: a factor of 2 under a parent scaled by 4 needs a local scale
    // of 0.5. A parent scale of zero leaves the value undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    rt->SetLocalScale({div(s, parentScale.x), div(s, parentScale.y), div(1, parentScale.z)});
    rt->SetRotation(Quaternion::Identity());
    rt->SetPosition({screen.width / 2, screen.height / 2, 0});
    rt->Changed();
}

// This is the live list, so enabling or disabling a canvas while looping over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::allCanvases() { return S().canvases; }

std::vector<Canvas*> Canvas::SortingCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : S().canvases)
        if (c->isActiveAndEnabled() && SortsOnItsOwn(c)) out.push_back(c);
    // Render mode outranks sortingOrder: a camera canvas at order 50 still comes before, and so
    // below, an overlay canvas at order 0.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        int ma = a->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        int mb = b->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0;
        if (ma != mb) return ma < mb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

// A null or inactive canvas gives an empty list.
std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const Canvas* sortingCanvas) {
    std::vector<Graphic*> out;
    if (sortingCanvas && sortingCanvas->isActiveAndEnabled())
        CollectGraphics(sortingCanvas->gameObject(), sortingCanvas, out);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Loops over a copy, so a change to the shared list during the updates cannot upset the
    // iteration.
    auto canvases = S().canvases;
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) {
            c->UpdateRoot();
            RectTransform::UpdateHierarchy(c->transform());
        }
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // A reference side of zero or less counts as 1 to keep the ratios below finite.
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    float kw = screen.x / rw, kh = screen.y / rh;
    float s = 1;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = Mathf::Clamp01(matchWidthOrHeight);
            float lw = std::log2(kw), lh = std::log2(kh);
            // With ratios of 2 and 0.5 and m at 0.5, the logarithms 1 and -1 average to 0, giving
            // a scale of 1; a plain average would give 1.25.
            s = std::pow(2.0f, lw + (lh - lw) * m);
            break;
        }
        case ScreenMatchMode::Expand: s = std::min(kw, kh); break;
        case ScreenMatchMode::Shrink: s = std::max(kw, kh); break;
    }
    // A screen of zero size gives 0 or NaN above, and the scale then falls back to 1.
    return s > 0 && std::isfinite(s) ? s : 1;
}

}  // namespace engine
