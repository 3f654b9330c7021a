#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace Kelvanto::Utils::Debug::Console {

class Console;
class ContentSDKDebugging;

// The hidden tap target: consecutive presses inside its rectangle are counted in actions_couted;
// a press anywhere else starts the count again. Update reads the frame's presses (mouse button or
// touch beginning).
class ActionButton : public engine::Component {
public:
    static int actions_couted;  // so spelled
    engine::Handle<engine::RectTransform> rect_transform;

    void Start() override;
    void Update() override;
};

// The unlock field's holder.
class Input : public engine::Component {
public:
    void Show(bool value);
};

// The hidden debug console. Seven taps on the action button show the unlock field; the unlock
// text typed within 15 s opens the console, which then stays open across launches
// ("debug_console_enabled") until "close" is typed.
//
// The unlock digest is the setting KEY_SETTING: SHA-512 of the unlock text as 128 lower-case
// hexadecimal digits. An empty (or absent) setting unlocks nothing. Neither the digest nor the
// typed text is ever logged.
//
// Awake: the first console becomes `instance` (a second one destroys its object) and starts the
// SDK debugging page. Start: lays out the navigation, listens to the field, starts closed, and
// reopens when the saved flag says so. OnEnable / OnDisable: listens to the engine log and hands
// each line to the page switcher. Update: the game info label, TryShow, the field's time-out.
class DebugConsole : public engine::Component {
public:
    static constexpr const char* KEY_SAVED_STATE = "debug_console_enabled";
    static constexpr int CLICK_THRESHOLD = 7;
    static constexpr double INPUT_ACTIVATION_LIMIT = 15;
    static constexpr const char* KEY_SETTING = "debug_console_key";

    static engine::Handle<DebugConsole> instance;

    engine::Handle<ContentSDKDebugging> sdkDebugging;
    engine::Handle<engine::GameObject> input;
    engine::Handle<Console> console;
    engine::Handle<engine::InputField> input_field;
    engine::Handle<engine::GameObject> consoleContainer;
    engine::Handle<engine::Text> textLastAdInfo;  // may be empty
    engine::Handle<engine::Text> txtGameInfo;
    engine::Handle<engine::GridLayoutGroup> navigation_menu_layout;
    std::vector<engine::Handle<engine::RectTransform>> debug_console_contents;

    bool console_active = false;
    bool input_active = false;
    double input_timeout = 0;
    std::string lastAdInfo;  // what the last-ad label shows

    void Show();
    void Close();
    void TryShow();
    void ShowUnlockField();
    // Called by the ad adapters when an ad ends.
    void UpdateLastAdInfo(const std::string& network, const std::string& type, bool reward_given);
    // The unlock field's edit ended with this text.
    void OnInputEnd(std::string text);
    // Grid and page insets for the console canvas's width.
    void LayoutNavigation();
    // The page switcher's object is showing.
    bool ConsoleShowing() const;

    // SHA-512 of the text's bytes, lower-case hexadecimal.
    static std::string Digest(const std::string& text);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    int logListener_ = 0;
    int fieldListener_ = 0;
};

}  // namespace Kelvanto::Utils::Debug::Console
