#pragma once

#include "engine/core/component.h"

namespace game {

// Keeps a hat upright when the doll's animation mirrors it: LateUpdate (after every skeleton has
// advanced in Update) sets a local scale x of exactly -1 back to 1, y and z kept.
class HatFlipFix : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
