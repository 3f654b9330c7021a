#include "minigames/quiz/jax_wood_squares_controller.h"

#include "engine/core/process_state.h"

namespace JaxWoodSquares {

engine::Handle<JaxWoodSquaresController> JaxWoodSquaresController::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { JaxWoodSquaresController::instance.Reset(); }), true);
}  // namespace

// The quiz rules are still to come: the extra-heart outcome does nothing yet.
void JaxWoodSquaresController::AdHP() {}
void JaxWoodSquaresController::CloseAdPopup() {}

void JaxWoodSquaresController::Awake() {
    BaseMinigameController::Awake();
    instance = this;
}

void JaxWoodSquaresController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace JaxWoodSquares
