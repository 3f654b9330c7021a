#include "minigames/dance/pattern_controller.h"

#include "engine/core/process_state.h"

namespace game {

PatternType PatternController::patternType = PatternType::PATTERNS_MODE;

namespace {
[[maybe_unused]] const bool kResetRegistered = (engine::ProcessState::RegisterReset([] {
                                                     PatternController::patternType = PatternType::PATTERNS_MODE;
                                                 }),
                                                 true);
}  // namespace

}  // namespace game
