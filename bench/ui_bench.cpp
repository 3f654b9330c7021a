// Per-frame costs of the UI module: the canvas update and a raycast over a busy screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/device.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace engine;

void Fresh() {
    ProcessState::ResetAll();
    Log::SetEchoToStderr(false);
    Device::SetScreenSize(1920, 1080);
}

// A canvas with rows x 20 images, three levels deep (panel, row, cell), laid out by groups.
EventSystem* BuildScreen(int rows) {
    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* panel = GameObject::CreateWith<RectTransform>("panel", canvas->transform());
    auto* prt = static_cast<RectTransform*>(panel->transform());
    prt->SetAnchors({0, 0}, {1, 1});
    prt->SetSizeDelta({0, 0});
    panel->AddComponent<VerticalLayoutGroup>();
    for (int r = 0; r < rows; ++r) {
        GameObject* row = GameObject::CreateWith<RectTransform>("row", panel->transform());
        static_cast<RectTransform*>(row->transform())->SetSizeDelta({1920, 20});
        row->AddComponent<HorizontalLayoutGroup>();
        for (int c = 0; c < 20; ++c) {
            GameObject* cell = GameObject::CreateWith<RectTransform>("cell", row->transform());
            static_cast<RectTransform*>(cell->transform())->SetSizeDelta({90, 18});
            cell->AddComponent<Image>();
        }
    }
    FrameLoop::Step(1.0f / 60);  // Start, first layout
    return events;
}

// One frame (canvas update, layout in LateUpdate) with 1,000 laid-out images.
void BM_UiFrameWith1000Images(benchmark::State& state) {
    Fresh();
    BuildScreen(50);
    for (auto _ : state) FrameLoop::Step(1.0f / 60);
    Fresh();
}
BENCHMARK(BM_UiFrameWith1000Images);

// The raycast of one screen point over 1,000 images.
void BM_UiRaycastOver1000Images(benchmark::State& state) {
    Fresh();
    EventSystem* events = BuildScreen(50);
    for (auto _ : state) benchmark::DoNotOptimize(events->RaycastAll({960, 1000}));
    Fresh();
}
BENCHMARK(BM_UiRaycastOver1000Images);

}  // namespace
