#pragma once

#include "engine/core/component.h"

namespace game {

// The dance game's two modes: playing patterns, or resting between them.
enum class PatternType { PATTERNS_MODE = 0, REST_MODE = 1 };

// Stand-in of the dance game's pattern controller until the dance game is built: only the mode,
// which outlives the dance scene and which the house's and the minigames' lights read.
class PatternController : public engine::Component {
public:
    // Process state (reset with it): PATTERNS_MODE at start.
    static PatternType patternType;
};

}  // namespace game
