#include "engine/ui/ui_frame.h"

#include "engine/core/frame_loop.h"
#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

struct FrameState {
    bool registered = false;
};

FrameState& S() {
    static ResettableState<FrameState> s;
    return s.Get();
}

}  // namespace

void UiFrame::EnsureRegistered() {
    auto& s = S();
    if (s.registered) return;
    s.registered = true;
    FrameLoop::AddSystem(FramePhase::Input, [] { Run(); });
}

void UiFrame::Run() {
    // The frame's touches must be in before they are dispatched; a second call in the same frame
    // does nothing, so the order of the input-phase systems does not matter.
    Input::BeginFrame();
    Canvas::ForceUpdateCanvases();
    EventSystem::ProcessFrame();
}

}  // namespace engine
