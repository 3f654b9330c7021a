#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class Text;
}

namespace game {

// Stand-in of the pop-up praise text until the dance game is built: the name goes on the label
// (when there is one) and the last effect's length is remembered; nothing is animated yet.
// Awake claims `instance`.
class DanceCorrectFX : public engine::Component {
public:
    static engine::Handle<DanceCorrectFX> instance;

    engine::Handle<engine::Text> label;
    std::string shownName;
    int nameStyle = 0;
    float lastFxSeconds = 0;
    int fxCount = 0;

    void SetName(const std::string& name, int style);
    void PlayFX(float seconds);

    void Awake() override { instance = this; }
};

}  // namespace game
