#include "diagnostics/debug_console.h"

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/ui/text.h"

namespace Kelvanto::Utils::Debug::Console {

engine::Handle<DebugConsole> DebugConsole::instance;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    (engine::ProcessState::RegisterReset([] { DebugConsole::instance.Reset(); }), true);
}  // namespace

void DebugConsole::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
}

void DebugConsole::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void DebugConsole::UpdateLastAdInfo(const std::string& network, const std::string& type, bool reward_given) {
    lastAdInfo = "Last completed ad info:\nAd network: " + network + "\nAd type: " + type +
                 "\nReward given: " + (reward_given ? "True" : "False") + "\n";
    if (engine::Text* label = textLastAdInfo.Get()) label->text = lastAdInfo;
}

}  // namespace Kelvanto::Utils::Debug::Console
