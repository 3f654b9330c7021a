#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Renderer;

// Makes every renderer on its object and below sort as one unit: the group takes one place in
// the draw order (by its own layer, order and depth), and inside it the renderers sort among
// themselves as usual. Groups nest.
class SortingGroup : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // The enabled groups a renderer belongs to, outermost first.
    static std::vector<SortingGroup*> GroupsOf(const Renderer& renderer);
};

}  // namespace engine
