#pragma once

#include "engine/core/component.h"

namespace game {

// Stand-in of the eye-spy magnifier until the clue hunt is built: the developer menu's "Toggle UI"
// toggles its two sprites' objects. Main thread only.
class ItemSpyGlass : public engine::Component {
public:
    static engine::Handle<ItemSpyGlass> instance;

    engine::Handle<engine::GameObject> sprite1;
    engine::Handle<engine::GameObject> sprite2;

    void ToggleUI();
    // Shows the magnifier when clues are waiting (none are yet).
    static void TryEnableSpyGlass() {}

    void Awake() override;
};

}  // namespace game
