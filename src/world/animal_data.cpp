/*
 * Fills a new doll record and looks up its id by type, with both ends range-checked.
 */
#include "world/animal_data.h"

#include "world/world.h"

namespace game {

AnimalData::AnimalData(int type_, DollLifeTypes lifeType_) : lifeType(lifeType_), type(type_) {
    const World* world = World::instance.Get();
    if (world && type_ >= 0 && static_cast<size_t>(type_) < world->animalIds.size())
        id = world->animalIds[static_cast<size_t>(type_)];
}

}  // namespace game
