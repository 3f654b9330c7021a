/*
 * Builds and runs the window of one simulated ad out of engine UI objects: a canvas with an opaque
 * backdrop, texts and a Close button. Create makes the whole tree in one go and fills the first
 * countdown text; from then on Update rewrites only that text from the network's remaining time. A
 * click on the button goes through Close back to the network, which ends the show. The view holds
 * the network weakly, so it never keeps a finished network alive.
 */
#include "ads/sdk/simulated_ad_view.h"

#include <cmath>

#include "ads/ad_location.h"
#include "ads/ad_service.h"
#include "ads/ad_services.h"
#include "ads/sdk/simulated_ad_network.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/kelvanto.h"

namespace Kelvanto {
namespace {
using engine::Color;
using engine::GameObject;
using engine::RectTransform;

constexpr int kUiLayer = 5;

GameObject* CreateUi(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->layer = kUiLayer;
    return go;
}

// Anchored between two relative corners of the parent.
void Span(GameObject* go, engine::Vector2 min, engine::Vector2 max) {
    // Zero size and offset make the object fill exactly the area between its anchors, so it scales
    // with its parent. The title's anchors, 0.1 to 0.9 across and 0.62 to 0.78 up, give it 80% of
    // the width and 16% of the height.
    static_cast<RectTransform*>(go->transform())->SetLayoutValues(min, max, {0, 0}, {0, 0});
}

engine::Text* AddText(GameObject* parent, const std::string& name, const std::string& text, int size,
                      engine::Vector2 min, engine::Vector2 max) {
    GameObject* go = CreateUi(name, parent->transform());
    Span(go, min, max);
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = Color::White();
    // A label must not take touches, or the one on the Close button would swallow the button's
    // clicks.
    label->raycastTarget = false;
    return label;
}
}  // namespace

// Needs both a matching service id and a location that is showing; the first such service wins.
// Create leaves the "at" part out of its text when the result is empty.
std::string SimulatedAdView::PlacementOf(int serviceId) {
    for (const auto& service : AdServices::ad_services)
        if (service->service_id == serviceId && service->location_showing)
            return service->location_showing->keyword.keyword();
    return "";
}

// Rounds up, so 2.1 seconds reads "3 s" and "0 s" appears only once the time has run out. The
// neverCloses case has to come first: the network reports infinity for such an ad, and that cannot
// be converted to int.
std::string SimulatedAdView::CountdownText(double seconds, bool neverCloses) {
    if (neverCloses) return "This ad never closes";
    return "Closes in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds)))) + " s";
}

// Returns null when the network is already gone. The remaining time is read while building, so the
// show's end must be set before this call for the first countdown text to be right.
GameObject* SimulatedAdView::Create(std::weak_ptr<SimulatedAdNetwork> network, const std::string& type,
                                    bool neverCloses) {
    auto shared = network.lock();
    if (!shared) return nullptr;
    engine::Transform* overlay = Kelvanto::adOverlay.Get();
    GameObject* root = CreateUi(OBJECT_NAME, overlay);
    Span(root, {0, 0}, {1, 1});
    auto* canvas = root->AddComponent<engine::Canvas>();
    // Above the overlay's cover (and above everything else without one).
    canvas->overrideSorting = true;
    canvas->sortingOrder = 1001;
    root->AddComponent<engine::GraphicRaycaster>();
    // Without an overlay the root has no parent, and this keeps it through a scene change.
    if (!overlay) engine::Object::DontDestroyOnLoad(root);

    GameObject* backdrop = CreateUi("Backdrop", root->transform());
    Span(backdrop, {0, 0}, {1, 1});
    backdrop->AddComponent<engine::Image>()->color = Color(0.13f, 0.17f, 0.36f, 1);  // catches every touch

    auto* view = root->AddComponent<SimulatedAdView>();
    view->network = network;
    view->neverCloses = neverCloses;
    const std::string placement = PlacementOf(shared->serviceId());
    view->title = AddText(root, "Title", shared->name(), 56, {0.1f, 0.62f}, {0.9f, 0.78f});
    view->title->fontStyle = engine::FontStyle::Bold;
    AddText(root, "Kind",
            "simulated " + type + " ad" + (placement.empty() ? std::string() : " at \"" + placement + "\""), 32,
            {0.1f, 0.5f}, {0.9f, 0.6f});
    view->countdown = AddText(root, "Countdown", CountdownText(shared->RemainingSeconds(), neverCloses), 44,
                              {0.1f, 0.3f}, {0.9f, 0.45f});

    GameObject* close = CreateUi("Close", root->transform());
    // Anchored to the top right corner: 160 by 70 units centred 110 left of and 65 below it, which
    // leaves a margin of 30 on both sides.
    static_cast<RectTransform*>(close->transform())->SetLayoutValues({1, 1}, {1, 1}, {160, 70}, {-110, -65});
    close->AddComponent<engine::Image>()->color = Color(0.85f, 0.85f, 0.88f, 1);
    auto* button = close->AddComponent<engine::Button>();
    // The listener keeps a handle instead of the raw pointer, so a click after the view is
    // destroyed does nothing.
    engine::Handle<SimulatedAdView> handle(view);
    button->onClick.AddListener([handle] {
        if (SimulatedAdView* v = handle.Get()) v->Close();
    });
    AddText(close, "Label", "Close", 32, {0, 0}, {1, 1})->color = Color::Black();
    return root;
}

void SimulatedAdView::Update() {
    auto shared = network.lock();
    if (engine::Text* text = countdown.Get()) text->text = CountdownText(shared ? shared->RemainingSeconds() : 0, neverCloses);
}

// Only asks the network to end its show; the objects are not destroyed here.
void SimulatedAdView::Close() {
    if (auto shared = network.lock()) shared->CloseCurrentShow();
}

}  // namespace Kelvanto
