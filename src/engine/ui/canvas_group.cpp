#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/ui_lookup.h"

namespace engine {
namespace {

// Calls fn for every enabled group from the object upwards, up to the first that ignores its
// parents; fn returns false to stop early.
template <class Fn>
void ForEachGroup(const GameObject* go, Fn fn) {
    for (const GameObject* g = go; g; g = g->parentObject()) {
        bool stop = false;
        bool go_on = ui_detail::ForEachEnabled<CanvasGroup>(g, [&](CanvasGroup* group) {
            if (group->ignoreParentGroups) stop = true;
            return fn(group);
        });
        if (!go_on || stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaFor(const GameObject* go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup* g) {
        a *= Mathf::Clamp01(g->alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) { return ok = g->interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup* g) { return ok = g->blocksRaycasts; });
    return ok;
}

}  // namespace engine
