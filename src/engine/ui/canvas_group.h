#pragma once

#include "engine/core/component.h"

namespace engine {

// Fades and locks a part of the user interface: its values apply to its object and everything
// below it. Groups combine up the hierarchy (alphas multiply; interactable and blocksRaycasts
// must hold in every group) until a group with ignoreParentGroups. A disabled group component
// has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;             // multiplied into the drawn alpha (read clamped to 0..1)
    bool interactable = true;    // selectables below respond to the pointer
    bool blocksRaycasts = true;  // graphics below take pointer rays
    bool ignoreParentGroups = false;

    // The combined values for an object (1 / true without any group).
    static float AlphaFor(const GameObject* go);
    static bool InteractableFor(const GameObject* go);
    static bool BlocksRaycastsFor(const GameObject* go);
};

}  // namespace engine
