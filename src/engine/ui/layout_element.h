#pragma once

#include "engine/core/component.h"

namespace engine {

class RectTransform;

// Sizes a layout group uses for its child (each -1 = not set: the child's own measure counts).
// ignoreLayout leaves the object out of its parent's layout group.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

// The sizes of an object for layout, along axis 0 (width) or 1 (height):
// - min: LayoutElement min, else a layout group's total minimum, else 0;
// - preferred: LayoutElement preferred, else the largest of the measures of a layout group,
//   a Text and an Image on the object (at least min), else min;
// - flexible: LayoutElement flexible, else 0.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // The enabled LayoutElement of the object that asks to be ignored.
    static bool IgnoresLayout(const RectTransform* rt);
};

}  // namespace engine
