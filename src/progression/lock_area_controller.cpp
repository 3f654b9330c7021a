#include "progression/lock_area_controller.h"

#include "engine/core/process_state.h"

namespace game {

engine::Handle<LockAreaController> LockAreaController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { LockAreaController::instance.Reset(); }), true);
}  // namespace

void LockAreaController::Awake() { instance = this; }

void LockAreaController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void LockAreaController::TryUnlockArea(int) {}

void LockAreaController::UnlockAllArea() {}

}  // namespace game
