#include "minigames/colouring/palette_controller.h"

#include "engine/core/process_state.h"

namespace game {

engine::Handle<PaletteController> PaletteController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { PaletteController::instance.Reset(); }), true);
}  // namespace

void PaletteController::ChangeLight() {
    lightOn = !lightOn;
    ++changeLightCount;
}

void PaletteController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace game
