/*
 * Builds the debug console on top of the save fixture and works it through synthetic touches and
 * text, so tests take the same input path as a player. The event system and the save store are set
 * up before the console, both at first and after a relaunch.
 */
#include "diagnostics/console_test_support.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "foundation/saved_data.h"
#include "scenes/debug_console_scene.h"

namespace diagtest {

using Kelvanto::Utils::Debug::Console::DebugConsole;

void ConsoleTest::SetUp() {
    SaveTest::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Kelvanto::SavedData::Init();
    BuildConsole();
}

void ConsoleTest::BuildConsole() {
    // The setting holds the digest, not the text itself, and is written before the console is
    // built and started.
    engine::Settings::Set(DebugConsole::KEY_SETTING, DebugConsole::Digest(kUnlockText));
    game::BuildDebugConsole();
    Step();  // the console's start
}

void ConsoleTest::RelaunchWithConsole() {
    Kelvanto::SavedData::Save();
    Relaunch();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    Kelvanto::SavedData::Init();
    BuildConsole();
}

void ConsoleTest::Press(engine::Vector2 at, int times) {
    for (int i = 0; i < times; ++i) {
        // Down and up each get their own frame, so one press takes two frames.
        engine::Input::SyntheticTouchDown(0, at);
        Step();
        engine::Input::SyntheticTouchUp(0, at);
        Step();
    }
}

engine::Vector2 ConsoleTest::ActionButtonCentre() {
    engine::GameObject* action = Console()->transform()->Find("ActionButton")->gameObject();
    const engine::Rect r = static_cast<engine::RectTransform*>(action->transform())->GetScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void ConsoleTest::FocusField() {
    // Brings the layout up to date first, as the field may have been shown only in this frame and
    // its rectangle would be stale.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect r =
        static_cast<engine::RectTransform*>(Console()->input->transform())->GetScreenRect();
    Press({r.x + r.width / 2, r.y + r.height / 2});
}

void ConsoleTest::Type(const std::string& text) {
    engine::Input::SyntheticText(text + "\n");
    Step();
}

void ConsoleTest::Unlock(const std::string& text) {
    Press(ActionButtonCentre(), DebugConsole::CLICK_THRESHOLD);
    Type(text);
}

int ConsoleTest::SavedOpenFlag() const {
    // The default of -1 tells a flag that was never stored from a stored 0, which means closed.
    return Kelvanto::SavedData::GetInt(DebugConsole::KEY_SAVED_STATE, -1);
}

}  // namespace diagtest
