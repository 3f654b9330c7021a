#pragma once

#include "engine/core/component.h"

namespace engine {
struct Collision2D;
}

namespace game {

// A 2D ground at the end of a piece that moves a doll along a 2D surface: when a doll that uses
// a piece touches it, the piece's leave point becomes the doll's position moved 0.25 in +x on
// the floor (y from the depth) and the piece begins the doll's leave. Dolls without a piece are
// ignored. A 2D contact needs a dynamic 2D body on one side.
class Ground2D : public engine::Component {
public:
    static constexpr float kLeaveShiftX = 0.25f;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

}  // namespace game
