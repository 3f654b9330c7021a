#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// Stand-in of the clue hunt's capsule until the clue hunt is built: the jump slot record a capsule
// ball keeps, and the two calls balls and the shop make (they do nothing yet). Main thread only.
class VobbleCapsule : public engine::Component {
public:
    // A slot a thrown ball lands in: the animation that throws it there, and whether a ball stands
    // in it. Balls from elsewhere carry a default record.
    struct SpawnPosition {
        std::string animationName;
        bool taken = false;
    };

    // A ball opened: a capsule waiting for a free slot may throw now.
    static void OnCapsuleFilled() {}
    // A ball was bought: the next clue shows.
    static void ActivateClue() {}
};

}  // namespace game
