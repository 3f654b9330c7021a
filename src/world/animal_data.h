#pragma once

#include <cstdint>

#include "world/doll_types.h"

namespace game {

enum class DollLifeTypes { Egg = 0, Adult = 1, Null = 2 };

// The doll's state machine states. Running, PhysicsTakeOver, MidAir, InBed, Dizzy and Jumping are
// never entered in this game; they are kept because saved behaviour and other code test them.
enum class AnimalState {
    None = 0,
    Walking,
    Running,
    Waiting,
    Dragging,
    GetBackUp,
    Talking,
    InToy,
    PhysicsTakeOver,
    MidAir,
    ShowAffection,
    InBed,
    Dizzy,
    Dancing,
    Jumping,
};

enum class InteractionTypes { None = 0, StrongSwipe = 1, Drop = 2 };

// A doll's jump onto or off a piece of furniture.
enum class JumpState { Neutral = 0, Start, InAir, End };

// A doll's identity: owned by its doll; also made by the ball shop and the house controller when a
// doll is loaded.
struct AnimalData {
    // The id comes from the house controller's scene table World.animalIds indexed by type (0 when
    // there is no house controller or no entry); a saved doll overrides it with its saved id.
    AnimalData(int type, DollLifeTypes lifeType);

    int32_t id = 0;
    DollLifeTypes lifeType = DollLifeTypes::Egg;
    int32_t type = 0;  // a DollTypes value
};

}  // namespace game
