#pragma once

#include <string>

#include "diagnostics/console.h"
#include "diagnostics/debug_console.h"
#include "foundation/save_test_support.h"

namespace diagtest {

// A run with the save store and the console as the intro scene builds it (on its persistent canvas).
// The unlock digest setting is that of kUnlockText.
class ConsoleTest : public savetest::SaveTest {
protected:
    static constexpr const char* kUnlockText = "open the console";

    void SetUp() override;
    // A new process over the same data folder: the store saved and read again, a new console.
    void RelaunchWithConsole();
    void BuildConsole();

    static Kelvanto::Utils::Debug::Console::DebugConsole* Console() {
        return Kelvanto::Utils::Debug::Console::DebugConsole::instance.Get();
    }
    static Kelvanto::Utils::Debug::Console::Console* Pages() { return Console()->console.Get(); }
    // Presses on the screen at this point (bottom-left origin), one per frame.
    void Press(engine::Vector2 at, int times = 1);
    // The middle of the hidden tap target.
    static engine::Vector2 ActionButtonCentre();
    // Seven presses on the tap target and the text typed into the unlock field, ended with Return.
    void Unlock(const std::string& text = kUnlockText);
    void Type(const std::string& text);
    // A press on the unlock field: it takes the typing.
    void FocusField();
    int SavedOpenFlag() const;
};

}  // namespace diagtest
