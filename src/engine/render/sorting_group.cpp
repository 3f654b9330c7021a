/*
 * Finds the sorting groups above a renderer by climbing from its own object through the parents,
 * which yields them innermost first, and then reversing the list.
 */
#include "engine/render/sorting_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace engine {

std::vector<SortingGroup*> SortingGroup::GroupsOf(const Renderer& renderer) {
    std::vector<SortingGroup*> groups;
    for (const GameObject* go = renderer.gameObject(); go; go = go->parentObject())
        for (SortingGroup* g : go->GetComponents<SortingGroup>())
            if (g->isActiveAndEnabled()) {
                // Reached only for an enabled group, so a disabled one does not hide an enabled
                // one after it.
                groups.push_back(g);
                break;  // one group per object counts
            }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

}  // namespace engine
