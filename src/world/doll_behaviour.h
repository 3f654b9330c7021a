#pragma once

#include "world/base_animal_behaviour.h"

namespace game {

// Stand-in of the doll until the doll actor is built.
class DollBehaviour : public BaseAnimalBehaviour {};

}  // namespace game
