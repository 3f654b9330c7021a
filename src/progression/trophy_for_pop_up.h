#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// The trophy of a result screen: the sprite of the saved trophy level, hidden once all were
// collected (or when the level has no sprite). Saved: "trophieLevel" (read), "AllTrophiesCollected".
class TrophyForPopUp : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> trophies;
    engine::Handle<engine::Image> trophy;

    void OnEnable() override;
};

}  // namespace game
