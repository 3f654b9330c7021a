#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// The persistent notice toast that tells the player no ad could be shown. Any part of the game
// shows it with one call; it hides itself after visibleTime seconds, on a tap (HideOnClick, bound
// to its own button), or when the house or a minigame starts a scene change.
//
// Awake: the first toast claims `Instance` and keeps its object across scene loads, then hides it;
// a later copy destroys its own object. Update (only while shown) counts the visible time.
class GlobalMessage : public engine::Component {
public:
    static engine::Handle<GlobalMessage> Instance;

    float visibleTime = 2.5f;
    float visibleTimer = 0;

    // Shows the toast and restarts its time (the text is scene data; the argument is not used).
    static void Show(const std::string& message = "");
    // Hides the toast; nothing without one.
    static void Hide();
    // The toast is showing (false without one).
    static bool IsActive();
    void HideOnClick();

    void Awake() override;
    void Update() override;

private:
    void HideSelf();
};

}  // namespace game
