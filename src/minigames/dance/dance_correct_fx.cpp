#include "minigames/dance/dance_correct_fx.h"

#include "engine/core/process_state.h"
#include "engine/ui/text.h"

namespace game {

engine::Handle<DanceCorrectFX> DanceCorrectFX::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DanceCorrectFX::instance.Reset(); }), true);
}  // namespace

void DanceCorrectFX::SetName(const std::string& name, int style) {
    shownName = name;
    nameStyle = style;
    if (engine::Text* text = label.Get()) text->text = name;
}

void DanceCorrectFX::PlayFX(float seconds) {
    lastFxSeconds = seconds;
    ++fxCount;
}

}  // namespace game
