#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Scene changes for buttons of the scene data.
class MenuSceneManager : public engine::Component {
public:
    // Loads the named scene, replacing the current one (at the end of the frame).
    void LoadScene(const std::string& name);
};

}  // namespace game
