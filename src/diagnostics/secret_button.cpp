/*
 * Counts accepted clicks towards a threshold while Update takes one away at intervals, so only
 * quick tapping sets the world's devMenu flag.
 */
#include "diagnostics/secret_button.h"

#include "diagnostics/debug_console.h"
#include "engine/core/time.h"
#include "world/world.h"

namespace Kelvanto {

void SecretButton::OnClick() {
    using Utils::Debug::Console::DebugConsole;
    const DebugConsole* console = DebugConsole::instance.Get();
    game::World* world = game::World::instance.Get();
    // Without a house there is no developer menu to switch on.
    if (!console || !console->ConsoleShowing() || !world || world->devMenu) return;
    ++clickCount;
    if (clickCount >= clickCountToActivate) {
        world->devMenu = true;
        // Counting starts afresh if devMenu is later switched off.
        clickCount = 0;
    }
}

void SecretButton::Update() {
    timer -= engine::Time::deltaTime();
    if (timer < 0) {
        // The overshoot is not carried over, so one very long frame costs a single click.
        timer = 5;
        --clickCount;
    }
}

}  // namespace Kelvanto
